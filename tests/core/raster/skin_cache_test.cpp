#include "core/raster/skin_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/raster/raster_stats.h"
#include "core/widgets/sprite_knob.h"
#include "support/test_skin.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace skin_cache_test {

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

TEST(SkinCache, DroppingOtherDensitiesFreesEverySkinsOldImages) {
  TestSkin knob("knob", {8, 8}, {solid({255, 0, 0, 128}), solid({0, 0, 255, 255})}, 15.0f);
  TestSkin other("switch", {8, 8}, {solid({0, 255, 0, 255})});
  SkinCache cache;
  SpriteKnob first(cache.get(knob.skin), 270.0f, 15.0f);
  SpriteKnob second(cache.get(other.skin), 270.0f, 0.0f);
  const auto draw_both = [&](float scale) {
    render(first, {0, 0, 8, 8}, scale, {.value = 0.5f});
    render(second, {8, 0, 8, 8}, scale, {.value = 0.5f});
  };
  draw_both(1.0f);
  const size_t at_1 = cache.cached_bytes();
  draw_both(2.0f);
  const size_t at_1_and_2 = cache.cached_bytes();
  EXPECT_EQ(at_1_and_2, at_1 * 5) << "a 2x image holds four times the pixels";
  cache.drop_other_densities(2.0f);
  EXPECT_EQ(cache.cached_bytes(), at_1 * 4) << "only the 2x images are left, of both skins";
  const RasterStats before = RASTER_STATS;
  draw_both(2.0f);
  EXPECT_EQ(RASTER_STATS.decodes, before.decodes) << "what is shown needs no decoding";
  draw_both(1.0f);
  EXPECT_EQ(RASTER_STATS.decodes - before.decodes, 3u) << "the 1x images are made again, one per layer";
}

}  // namespace skin_cache_test
}  // namespace orvane::core
