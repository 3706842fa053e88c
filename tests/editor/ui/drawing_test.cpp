// The hairline every editor box is outlined with: one device pixel wide and on the device
// grid at every scale, so it shows as one column (and one row) in the line colour over the
// panel, never as two columns at half strength.

#include "editor/ui/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/pixels.h"
#include "editor/ui/dialog_parts.h"
#include "editor/ui/list.h"
#include "editor/ui/text_field.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

// What lies beneath a panel: a faceplate grey.
constexpr uint32_t BACKGROUND = core::argb(255, 80, 80, 80);

// `over` (straight alpha) laid over the opaque `under`, channel by channel.
uint32_t over(const ThemeColour& top, uint32_t under) {
  const auto mix = [&](uint8_t channel, uint32_t below) {
    return static_cast<uint32_t>(std::lround(below + (channel - static_cast<float>(below)) * top.a / 255.0f));
  };
  return core::argb(255, mix(top.r, core::red_of(under)), mix(top.g, core::green_of(under)),
                    mix(top.b, core::blue_of(under)));
}

std::string rgb(uint32_t word) {
  return "(" + std::to_string(core::red_of(word)) + ", " + std::to_string(core::green_of(word)) + ", " +
         std::to_string(core::blue_of(word)) + ")";
}

::testing::AssertionResult near(uint32_t seen, uint32_t expected) {
  for (const auto channel : {core::red_of, core::green_of, core::blue_of}) {
    if (std::abs(static_cast<int>(channel(seen)) - static_cast<int>(channel(expected))) > 1) {
      return ::testing::AssertionFailure() << rgb(seen) << " is not " << rgb(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

using Draw = std::function<void(const core::Pixels&, const core::Rect&, const core::Transform&)>;

TEST(Hairline, IsOneDeviceColumnAndRowInTheLineColourAtEveryScale) {
  const Theme theme;
  const uint32_t panel = over(theme.panel, BACKGROUND);
  const uint32_t line = over(theme.line, panel);
  const struct {
    const char* what;
    Draw draw;
  } boxes[] = {
      {"dialog box", [](const core::Pixels& p, const core::Rect& r, const core::Transform& t) { draw_dialog_box(p, r, t); }},
      {"list",
       [](const core::Pixels& p, const core::Rect& r, const core::Transform& t) {
         List(r, {"Bass", "Keys"}, [](size_t, EditorState&) { return Reply{}; }).draw(p, t);
       }},
      {"text field", [](const core::Pixels& p, const core::Rect& r, const core::Transform& t) { TextField(r, "").draw(p, t); }},
  };
  const struct {
    float scale;
    core::Rect rect;
  } placements[] = {
      {1.0f, {124, 20, 120, 60}},
      {2.0f, {124, 20, 120, 60}},
      {1.5f, {124, 20, 120, 60}},
      // Edges that fall between device pixels move to the nearest pixel edge.
      {1.5f, {124.5f, 20.5f, 120, 60}},
      {1.25f, {124.3f, 20.1f, 120.2f, 60}},
  };
  for (const auto& box : boxes) {
    for (const auto& at : placements) {
      SCOPED_TRACE(std::string(box.what) + " at scale " + std::to_string(at.scale) + ", x " + std::to_string(at.rect.x));
      const float s = at.scale;
      core::Image frame(static_cast<uint32_t>(300 * s), static_cast<uint32_t>(100 * s));
      std::ranges::fill(frame.words(), BACKGROUND);
      box.draw(frame.pixels(), at.rect, core::Transform::scale_then_translate(s, 0, 0));
      const auto left = static_cast<uint32_t>(std::lround(at.rect.x * s));
      const auto right = static_cast<uint32_t>(std::lround((at.rect.x + at.rect.w) * s));
      const auto top = static_cast<uint32_t>(std::lround(at.rect.y * s));
      const auto middle = static_cast<uint32_t>(std::lround((at.rect.y + at.rect.h / 2) * s));
      const uint32_t centre = (left + right) / 2;
      EXPECT_EQ(frame.at(left - 1, middle), BACKGROUND) << "nothing left of the box";
      EXPECT_TRUE(near(frame.at(left, middle), line)) << "the left edge";
      EXPECT_TRUE(near(frame.at(left + 1, middle), panel)) << "inside the left edge";
      EXPECT_TRUE(near(frame.at(right - 1, middle), line)) << "the right edge";
      EXPECT_TRUE(near(frame.at(right - 2, middle), panel)) << "inside the right edge";
      EXPECT_EQ(frame.at(right, middle), BACKGROUND) << "nothing right of the box";
      EXPECT_EQ(frame.at(centre, top - 1), BACKGROUND) << "nothing above the box";
      EXPECT_TRUE(near(frame.at(centre, top), line)) << "the top edge";
      EXPECT_TRUE(near(frame.at(centre, top + 1), panel)) << "inside the top edge";
    }
  }
}

}  // namespace
}  // namespace orvane::editor
