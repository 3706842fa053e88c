#include "core/raster/skin_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/raster/raster_stats.h"
#include "core/widgets/sprite_knob.h"
#include "support/test_skin.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

TEST(SkinCache, SharesOneRasterPerSkinObject) {
  TestSkin first("knob", {8, 8}, {solid({255, 0, 0, 255})});
  const Skin same_contents = first.skin;
  SkinCache cache;
  const SharedSkinRaster a = cache.get(first.skin);
  EXPECT_EQ(cache.get(first.skin), a);
  const SharedSkinRaster b = cache.get(same_contents);
  EXPECT_NE(b, a) << "an equal but distinct skin is another skin";
  EXPECT_EQ(&b->borrow()->skin(), &same_contents);
  EXPECT_EQ(cache.get(first.skin), a);
}

TEST(SkinCache, ControlsSharingASkinDecodeEachLayerOncePerDensity) {
  // A pointer over one body frame, with 1x and 2x images per layer.
  TestSkin skin("knob", {8, 8}, {solid({255, 0, 0, 128}), solid({0, 0, 255, 255})}, 15.0f);
  SkinCache cache;
  SpriteKnob left(cache.get(skin.skin), 270.0f, 15.0f);
  SpriteKnob right(cache.get(skin.skin), 270.0f, 15.0f);
  const auto draw_both = [&](float scale, float value) {
    const RasterStats before = RASTER_STATS;
    render(left, {0, 0, 8, 8}, scale, {.value = value});
    render(right, {8, 0, 8, 8}, scale, {.value = 1.0f - value});
    return RasterStats{RASTER_STATS.decodes - before.decodes, RASTER_STATS.resamples - before.resamples};
  };
  struct Step {
    const char* what;
    float scale;
    uint64_t decodes, resamples;
  };
  const Step steps[] = {
      {"1.5 from the 2x images", 1.5f, 2, 2},
      {"1.5 again", 1.5f, 0, 0},
      {"2 as decoded", 2.0f, 2, 0},
      {"back to 1.5, still cached", 1.5f, 0, 0},
  };
  float value = 0.0f;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    value += 0.3f;
    const RasterStats cost = draw_both(s.scale, value);
    EXPECT_EQ(cost.decodes, s.decodes);
    EXPECT_EQ(cost.resamples, s.resamples);
  }
}

}  // namespace
}  // namespace orvane::core
