// The memo of the last box drawn: whatever it copies must be exactly what drawing would have
// left, over any pixels and wherever the target lies in the frame, and it draws anew
// whenever the pixels beneath or the box's place differ.

#include "editor/ui/box_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/pixels.h"
#include "editor/ui/drawing.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace box_memo_test {

constexpr uint32_t FRAME_W = 120;
constexpr uint32_t FRAME_H = 60;

// A frame-sized ground with some pattern, so a copy over different pixels would show.
core::Image ground(uint32_t seed) {
  core::Image image(FRAME_W, FRAME_H);
  for (uint32_t y = 0; y < FRAME_H; ++y) {
    for (uint32_t x = 0; x < FRAME_W; ++x) {
      image.pixels().at(x, y) = core::argb(255, (x * 7 + seed) & 0xFF, (y * 13 + seed * 3) & 0xFF, (x ^ y) & 0xFF);
    }
  }
  return image;
}

// The part of the frame a compositor region at (left, top) would draw into: a copy of the
// ground there, drawn through a transform shifted by the region's corner.
struct Region {
  core::Image pixels;
  core::Transform transform;
};

Region region(const core::Image& frame, float scale, int32_t left, int32_t top, uint32_t w, uint32_t h) {
  Region r{core::Image(w, h),
           core::Transform::scale_then_translate(scale, -static_cast<float>(left), -static_cast<float>(top))};
  core::Image copy = frame;
  core::copy_pixels(copy.pixels().sub({left, top, w, h}), r.pixels.pixels(), 0, 0);
  return r;
}

// The box drawn the plain way.
core::Image drawn(Region r, const core::Rect& box) {
  const Theme& theme = current_theme();
  fill_rounded(r.pixels.pixels(), box, theme.panel.rgba(), r.transform);
  outline_in(r.pixels.pixels(), box, theme.line.rgba(), r.transform, 1.0f / r.transform.sx);
  return std::move(r.pixels);
}

// The box drawn through `memo`.
core::Image memo_drawn(BoxMemo& memo, Region r, const core::Rect& box) {
  const Theme& theme = current_theme();
  memo.draw(r.pixels.pixels(), box, theme.panel.rgba(), theme.line.rgba(), r.transform);
  return std::move(r.pixels);
}

bool same(const core::Image& a, const core::Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.words().begin(), a.words().end(), b.words().begin());
}

TEST(BoxMemo, CopiesOnlyWhatDrawingWouldLeave) {
  const core::Image plain = ground(1);
  const core::Image other = ground(2);
  struct Case {
    const char* what;
    float scale;
    core::Rect box;
    // The second draw: its region's corner in the frame, and its ground.
    int32_t left, top;
    const core::Image* under;
    bool copied;
  };
  const Case cases[] = {
      {"the same region again", 2.0f, {10.3f, 5.6f, 30.2f, 11.1f}, 4, 3, &plain, true},
      {"a region shifted by whole pixels", 2.0f, {10.3f, 5.6f, 30.2f, 11.1f}, 9, 6, &plain, true},
      {"at 1.5 and shifted", 1.5f, {12.7f, 6.2f, 41.9f, 15.3f}, 7, 2, &plain, true},
      {"at 1.25 and shifted", 1.25f, {8.1f, 4.4f, 50.5f, 20.0f}, 5, 1, &plain, true},
      {"at 0.75 and shifted", 0.75f, {20.9f, 10.1f, 80.3f, 30.7f}, 11, 5, &plain, true},
      {"over other pixels", 2.0f, {10.3f, 5.6f, 30.2f, 11.1f}, 4, 3, &other, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxMemo memo;
    // First drawn in a region with its corner at (3, 2), then again in the case's region.
    const Region first = region(plain, c.scale, 3, 2, 110, 55);
    EXPECT_TRUE(same(memo_drawn(memo, first, c.box), drawn(first, c.box)));
    const Region second = region(*c.under, c.scale, c.left, c.top, 100, 50);
    EXPECT_TRUE(same(memo_drawn(memo, second, c.box), drawn(second, c.box)));
    EXPECT_EQ(memo.copies(), c.copied ? 1u : 0u);
  }
}

TEST(BoxMemo, DrawsAnewWhenTheBoxOrItsColoursMove) {
  const core::Image plain = ground(1);
  const Region r = region(plain, 2.0f, 3, 2, 110, 55);
  const Theme& theme = current_theme();
  struct Case {
    const char* what;
    core::Rect box;
    core::Rgba fill;
    core::Transform transform;
  };
  const core::Rect box{10.3f, 5.6f, 30.2f, 11.1f};
  const Case cases[] = {
      {"an edge on another pixel", {10.3f, 5.6f, 31.0f, 11.1f}, theme.panel.rgba(), r.transform},
      {"another fill", box, core::Rgba::of(200, 10, 10, 255), r.transform},
      {"another scale", box, theme.panel.rgba(), core::Transform::scale_then_translate(1.5f, -3.0f, -2.0f)},
      {"a shift by a fraction", box, theme.panel.rgba(), core::Transform::scale_then_translate(2.0f, -3.5f, -2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxMemo memo;
    (void)memo_drawn(memo, r, box);
    core::Image again = r.pixels;
    memo.draw(again.pixels(), c.box, c.fill, theme.line.rgba(), c.transform);
    core::Image plainly = r.pixels;
    fill_rounded(plainly.pixels(), c.box, c.fill, c.transform);
    outline_in(plainly.pixels(), c.box, theme.line.rgba(), c.transform, 1.0f / c.transform.sx);
    EXPECT_EQ(memo.copies(), 0u);
    EXPECT_TRUE(same(again, plainly));
  }
}

}  // namespace box_memo_test
}  // namespace orvane::editor
