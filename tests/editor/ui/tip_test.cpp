// The tooltip box: next to its control, inside the faceplate, sized to its text.

#include "editor/ui/tip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/raster/embedded_raster.h"

namespace orvane::editor {
namespace {

constexpr core::Size FACEPLATE{1290, 150};

TEST(Tip, SitsUnderItsControlInsideTheSurface) {
  const Lettering lettering = Lettering::shared();
  const text::LineMetrics m = lettering.metrics(TEXT_SIZE);
  const float height = m.ascent - m.descent + 6.0f;
  const std::string text = "Gain  0.0 dB";
  const float width = 12.0f + lettering.width(text, TEXT_SIZE, 1.0f);
  struct Row {
    const char* name;
    core::Rect control;
    float left;
    float top;
  } rows[] = {
      {"centred 4 units under a control with room below", {218, 20, 64, 64}, 250 - width / 2, 88},
      {"above a control at the bottom", {218, 100, 64, 46}, 250 - width / 2, 96 - height},
      {"ending 2 units inside the right edge", {1270, 20, 20, 20}, 1288 - width, 44},
      {"starting 2 units inside the left edge", {0, 20, 10, 20}, 2, 44},
      {"at the right bound when the centre is not a number", {NAN, 20, 10, 20}, 1288 - width, 44},
      {"never above the top margin", {500, 2, 20, 146}, 510 - width / 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Tip tip(text, row.control, FACEPLATE, 1.0f, lettering);
    EXPECT_FLOAT_EQ(tip.rect().x, row.left);
    EXPECT_FLOAT_EQ(tip.rect().y, row.top);
    EXPECT_FLOAT_EQ(tip.rect().w, width);
    EXPECT_FLOAT_EQ(tip.rect().h, height);
    EXPECT_FLOAT_EQ(tip.origin().x, row.left + 6);
    EXPECT_FLOAT_EQ(tip.origin().y, row.top + 3 + m.ascent);
  }
}

TEST(Tip, ANoticeRestsCentredNearTheBottom) {
  const Tip notice = Tip::centred_low("Imported \u201cBright\u201d", FACEPLATE, 2.0f, Lettering::shared());
  const core::Rect r = notice.rect();
  EXPECT_FLOAT_EQ(r.x + r.w / 2, FACEPLATE.w / 2);
  EXPECT_FLOAT_EQ(r.y + r.h, FACEPLATE.h - 3);
}

TEST(Tip, ANoticeWiderThanTheSurfaceWrapsInsideIt) {
  const core::Size narrow{300, 150};
  const std::string message = "Couldn't export: Input/output error (os error 5) while writing the library to the disk";
  for (const float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    const Tip notice = Tip::centred_low(message, narrow, scale, Lettering::shared());
    ASSERT_GT(notice.lines().size(), 1u);
    std::string joined;
    for (const std::string& line : notice.lines()) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, message) << "every word, none cut";
    const core::Rect r = notice.rect();
    EXPECT_GE(r.x, 2.0f);
    EXPECT_LE(r.x + r.w, narrow.w - 2.0f);
    EXPECT_FLOAT_EQ(r.y + r.h, narrow.h - 3);
    EXPECT_EQ(Tip::centred_low("Saved \u201cDeep\u201d", narrow, scale, Lettering::shared()).lines().size(), 1u);
  }
}

TEST(Tip, DrawsItsBoxAndTextWithinItsRectangle) {
  // Drawn onto a transparent frame: every covered pixel lies inside the box, the box's
  // corners stay clear (rounded), and its middle carries the theme's panel or text colour.
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Tip tip("Mix  55 %", {100, 10, 64, 64}, FACEPLATE, scale, Lettering::shared());
    core::Image frame(400 * static_cast<uint32_t>(scale), 150 * static_cast<uint32_t>(scale));
    tip.draw(frame.pixels(), core::Transform::scale_then_translate(scale, 0, 0));
    const core::PixelRect box = tip.rect().to_physical(scale);
    size_t covered = 0;
    for (uint32_t y = 0; y < frame.height(); ++y) {
      for (uint32_t x = 0; x < frame.width(); ++x) {
        if (core::alpha_of(frame.at(x, y)) == 0) continue;
        ++covered;
        ASSERT_TRUE(x >= static_cast<uint32_t>(box.x) && x < box.x + box.w && y >= static_cast<uint32_t>(box.y) &&
                    y < box.y + box.h)
            << x << ", " << y;
      }
    }
    EXPECT_GT(covered, box.w * box.h * 9 / 10);
    EXPECT_LT(core::alpha_of(frame.at(box.x, box.y)), core::alpha_of(frame.at(box.x + box.w / 2, box.y)))
        << "a rounded corner";
  }
}

}  // namespace
}  // namespace orvane::editor
