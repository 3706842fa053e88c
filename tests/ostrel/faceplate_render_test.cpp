// Ostrel's faceplate drawn through the real compositor, skins and artwork: the pixels a
// musician sees must follow the parameters, and a frame must redraw only what changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/raster/embedded_raster.h"
#include "core/raster/png.h"
#include "core/raster/raster_stats.h"
#include "ostrel/artwork.h"
#include "snapshot/faceplate_frame.h"

namespace ostrel {
namespace faceplate_render_test {

using faceplate::ControlSlot;
using orvane::core::alpha_of;
using orvane::core::blue_of;
using orvane::core::green_of;
using orvane::core::Image;
using orvane::core::PixelRect;
using orvane::core::red_of;
using snapshot::FaceplateFrame;

// Physical pixels a control covers at `scale`. The tests use it both as the area to inspect and as
// the rectangle a repaint should report, so it must round as the compositor does.
PixelRect pixels_of(ControlSlot slot, float scale) { return faceplate::CONTROLS[faceplate::id(slot)].rect.to_physical(scale); }

// The angle, clockwise from straight up in degrees, of the red pointer's pixels around the
// centre of the knob in `slot`.
std::optional<double> pointer_angle(const Image& frame, ControlSlot slot, float scale) {
  const auto& rect = faceplate::CONTROLS[faceplate::id(slot)].rect;
  // The centre comes from the unrounded rectangle and stays fractional, so that rounding the box
  // to whole pixels can't tilt the measured angle.
  const double cx = (rect.x + rect.w / 2) * scale;
  const double cy = (rect.y + rect.h / 2) * scale;
  const PixelRect box = rect.to_physical(scale);
  double sx = 0;
  double sy = 0;
  int count = 0;
  for (uint32_t y = static_cast<uint32_t>(box.y); y < box.y + box.h; ++y) {
    for (uint32_t x = static_cast<uint32_t>(box.x); x < box.x + box.w; ++x) {
      const uint32_t p = frame.at(x, y);
      // The thresholds keep the solid part of the pointer and drop edge pixels that are blended
      // far towards another colour.
      if (red_of(p) > 170 && green_of(p) < 90 && blue_of(p) < 90) {
        // Half a pixel is added because pixel x covers x to x + 1. The sums needn't be divided by
        // `count`, since the angle depends only on their ratio and signs.
        sx += x + 0.5 - cx;
        sy += y + 0.5 - cy;
        ++count;
      }
    }
  }
  // One or two stray red pixels would still yield an angle, so they count as no pointer.
  if (count < 3) return std::nullopt;
  // Image y grows downwards, so -sy points up, and passing sx first puts zero at the top with
  // clockwise positive. Sums of (10, 0) give 90 degrees, a pointer to the right; (-5, 5) gives
  // -135.
  return std::atan2(sx, -sy) * 180.0 / std::numbers::pi;
}

TEST(FaceplateRender, KnobPointersSitAtTheEndsOfTheirSweep) {
  struct Row {
    float gain;
    double angle;
  } rows[] = {{0.0f, -135.0}, {10.0f, 0.0}, {20.0f, 135.0}};
  for (float scale : {1.0f, 2.0f}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << ", gain " << row.gain);
      FaceplateFrame frame;
      frame.set(Param::Gain, row.gain);
      frame.set_scale(scale);
      frame.render();
      const auto angle = pointer_angle(frame.image(), ControlSlot::Gain, scale);
      ASSERT_TRUE(angle.has_value()) << "no red pointer pixels";
      EXPECT_NEAR(*angle, row.angle, 4.0);
    }
  }
}

// `sprite` composited over `under` (source-over, premultiplied), channel by channel.
uint32_t over(uint32_t sprite, uint32_t under) {
  // The sprite's colour is already multiplied by its alpha, so only `under` is weighted. For s =
  // 100, alpha 128 and u = 200, `keep` is 127, the background adds (25400 + 127) / 255 = 100 and
  // the result is 200. Adding 127 rounds to nearest, and the cap at 255 stops a channel from
  // spilling into the next one.
  const uint32_t keep = 255 - alpha_of(sprite);
  uint32_t out = 0;
  for (int shift : {0, 8, 16, 24}) {
    const uint32_t s = (sprite >> shift) & 0xFF;
    const uint32_t u = (under >> shift) & 0xFF;
    out |= std::min<uint32_t>(255, s + (u * keep + 127) / 255) << shift;
  }
  return out;
}

TEST(FaceplateRender, SwitchesShowTheLayerOfTheirPosition) {
  // At scale 1 a layer is copied pixel for pixel, so the switch must look exactly like its
  // layer image laid over the faceplate picture.
  orvane::core::EmbeddedRaster plate(faceplate::FACEPLATE, {0, 0, 0, 1});
  const Image& under = plate.faceplate(1.0f);
  struct Row {
    float stereo;
    const std::array<orvane::core::AssetVariant, 3>* layer;
  } rows[] = {{0.0f, &artwork::SWITCH_DOWN}, {1.0f, &artwork::SWITCH_CENTRE}, {2.0f, &artwork::SWITCH_UP}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stereo);
    FaceplateFrame frame;
    frame.set(Param::Stereo, row.stereo);
    frame.render();
    const auto sprite = orvane::core::decode_png((*row.layer)[0].bytes);
    ASSERT_TRUE(sprite);
    const PixelRect box = pixels_of(ControlSlot::Stereo, 1.0f);
    int off = 0;
    for (uint32_t y = 0; y < box.h; ++y) {
      for (uint32_t x = 0; x < box.w; ++x) {
        const uint32_t expected = over(sprite->at(x, y), under.at(box.x + x, box.y + y));
        const uint32_t got = frame.image().at(box.x + x, box.y + y);
        for (int shift : {0, 8, 16, 24}) {
          const int diff = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
          if (std::abs(diff) > 2) ++off;
        }
      }
    }
    EXPECT_EQ(off, 0) << "channels more than 2 off the layer over the faceplate";
  }
}

TEST(FaceplateRender, DimmedControlsAreFortyPercentOverTheirBackground) {
  // Auto Gain off dims Decay; on, Decay is drawn plain. Both frames share the faceplate.
  FaceplateFrame dimmed;
  dimmed.render();
  FaceplateFrame plain;
  plain.set(Param::AutoGain, 1.0f);
  plain.render();
  orvane::core::EmbeddedRaster plate(faceplate::FACEPLATE, {0, 0, 0, 1});
  const Image& background = plate.faceplate(1.0f);
  const PixelRect box = pixels_of(ControlSlot::Decay, 1.0f);
  int checked = 0;
  for (uint32_t y = box.y; y < box.y + box.h; ++y) {
    for (uint32_t x = box.x; x < box.x + box.w; ++x) {
      const uint32_t drawn = plain.image().at(x, y);
      const uint32_t saved = background.at(x, y);
      uint32_t expected = 0;
      for (int shift : {0, 8, 16, 24}) {
        const uint32_t d = (drawn >> shift) & 0xFF;
        const uint32_t s = (saved >> shift) & 0xFF;
        expected |= ((d * 102 + s * 154 + 128) >> 8) << shift;
      }
      ASSERT_EQ(dimmed.image().at(x, y), expected) << "at " << x << ", " << y;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 64 * 64);
}

// A knob the display does not read repaints alone; one it reads repaints the display too.
TEST(FaceplateRender, ChangingOneKnobRepaintsOnlyWhatShowsIt) {
  struct Row {
    Param param;
    float value;
    std::vector<ControlSlot> shown_in;
  } rows[] = {
      {Param::Decay, 900.0f, {ControlSlot::Decay}},
      {Param::BitDepth, 11.0f, {ControlSlot::BitDepth, ControlSlot::Display}},
  };
  for (const Row& row : rows) {
    for (float scale : {1.0f, 2.0f}) {
      SCOPED_TRACE(testing::Message() << PARAMS[index(row.param)].name << " at scale " << scale);
      FaceplateFrame frame;
      frame.set_scale(scale);
      frame.render();
      const Image before = frame.image();
      frame.set(row.param, row.value);
      const auto drawn = frame.render();
      std::vector<PixelRect> expected;
      for (ControlSlot slot : row.shown_in) expected.push_back(pixels_of(slot, scale));
      ASSERT_EQ(std::vector<PixelRect>(drawn.begin(), drawn.end()), expected);

      // Every pixel outside the repainted controls is as it was, each of them changed, and
      // the frame equals a fresh full render.
      FaceplateFrame fresh;
      fresh.set(row.param, row.value);
      fresh.set_scale(scale);
      fresh.render();
      const auto inside = [](const PixelRect& box, uint32_t x, uint32_t y) {
        return x >= static_cast<uint32_t>(box.x) && x < box.x + box.w && y >= static_cast<uint32_t>(box.y) &&
               y < box.y + box.h;
      };
      size_t changed_outside = 0;
      std::vector<size_t> changed_inside(expected.size(), 0);
      for (uint32_t y = 0; y < before.height(); ++y) {
        for (uint32_t x = 0; x < before.width(); ++x) {
          if (frame.image().at(x, y) == before.at(x, y)) continue;
          const auto box = std::ranges::find_if(expected, [&](const PixelRect& b) { return inside(b, x, y); });
          if (box == expected.end()) {
            ++changed_outside;
          } else {
            ++changed_inside[static_cast<size_t>(box - expected.begin())];
          }
        }
      }
      EXPECT_EQ(changed_outside, 0u);
      for (size_t changed : changed_inside) EXPECT_GT(changed, 0u);
      int worst = 0;
      for (size_t i = 0; i < fresh.image().words().size(); ++i) {
        const uint32_t a = frame.image().words()[i];
        const uint32_t b = fresh.image().words()[i];
        for (int shift : {0, 8, 16, 24}) {
          worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        }
      }
      EXPECT_LE(worst, 2) << "the repainted controls look as they do in a full frame";
    }
  }
}

// The display control shows the product's crush view of the frame's values, in place and
// at the frame's scale, over the green window.
TEST(FaceplateRender, DisplayShowsTheCrushViewOfTheValues) {
  struct Row {
    const char* name;
    std::vector<std::pair<Param, float>> values;
  } rows[] = {
      {"defaults", {}},
      {"one bit", {{Param::BitDepth, 1.0f}}},
      {"driven and curved", {{Param::Gain, 12.0f}, {Param::Gamma, -0.5f}, {Param::Mix, 60.0f}}},
  };
  const auto& display = faceplate::CONTROLS[faceplate::id(ControlSlot::Display)].rect;
  for (const Row& row : rows) {
    for (float scale : {1.0f, 2.0f}) {
      SCOPED_TRACE(testing::Message() << row.name << " at scale " << scale);
      FaceplateFrame frame;
      frame.set_scale(scale);
      frame.render();
      for (const auto& [param, value] : row.values) frame.set(param, value);
      frame.render();

      const auto view = frame.state().widget_factories()[0].second(frame.state());
      view->update(frame.state());
      Image expected(frame.image().width(), frame.image().height());
      view->draw(expected.pixels(), display, orvane::core::Transform::scale_then_translate(scale, 0, 0), {});
      const PixelRect box = pixels_of(ControlSlot::Display, scale);
      EXPECT_EQ(frame.image().at(box.x + 1, box.y + 1), orvane::core::argb(255, 169, 184, 114)) << "the window";
      size_t off = 0;
      for (uint32_t y = box.y; y < box.y + box.h; ++y) {
        for (uint32_t x = box.x; x < box.x + box.w; ++x) off += frame.image().at(x, y) != expected.at(x, y) ? 1 : 0;
      }
      EXPECT_EQ(off, 0u);
    }
  }
}

TEST(FaceplateRender, ImagesAreDecodedAndResampledOncePerScale) {
  // Shows every layer of every skin: all switch positions and all knob body frames.
  const auto show_everything = [](FaceplateFrame& frame) {
    for (float position : {0.0f, 1.0f, 2.0f}) {
      frame.set(Param::Stereo, position);
      frame.set(Param::CrushMode, std::min(position, 1.0f));
      frame.set(Param::AutoGain, std::min(position, 1.0f));
      frame.render();
    }
    for (float mix = 0.0f; mix <= 10.0f; mix += 0.5f) {  // 1.35 degrees a step
      frame.set(Param::Mix, mix);
      frame.render();
    }
  };
  const auto stats = [] { return orvane::core::RASTER_STATS; };
  FaceplateFrame frame;
  frame.set_scale(1.25f);
  const auto start = stats();
  show_everything(frame);
  const auto first = stats();
  EXPECT_GT(first.decodes, start.decodes);
  EXPECT_GT(first.resamples, start.resamples);

  show_everything(frame);
  frame.compositor().damage_all();
  frame.render();
  EXPECT_EQ(stats().decodes, first.decodes) << "a steady editor decodes nothing";
  EXPECT_EQ(stats().resamples, first.resamples) << "a steady editor resamples nothing";

  // A zoom step makes the images for the new scale once; going back finds them cached.
  frame.set_scale(2.0f);
  show_everything(frame);
  const auto second = stats();
  EXPECT_GT(second.decodes, first.decodes);
  frame.set_scale(1.25f);
  show_everything(frame);
  EXPECT_EQ(stats().decodes, second.decodes);
  EXPECT_EQ(stats().resamples, second.resamples);
}

}  // namespace faceplate_render_test
}  // namespace ostrel
