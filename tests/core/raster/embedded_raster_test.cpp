#include "core/raster/embedded_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/raster/png.h"
#include "core/raster/raster_stats.h"
#include "core/raster/store.h"
#include "support/pixel_match.h"
#include "support/png_encode.h"

namespace orvane::core {
namespace embedded_raster_test {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba TRANSPARENT{0, 0, 0, 0};
constexpr Size FACEPLATE_SIZE{1290, 150};

// The faceplate at its three densities, each variant a different colour so every image
// tells which variant it was made from.
struct Faceplate {
  std::vector<uint8_t> at_1 = solid_png(1290, 150, RED);
  std::vector<uint8_t> at_1_5 = solid_png(1935, 225, GREEN);
  std::vector<uint8_t> at_2 = solid_png(2580, 300, BLUE);
  // Out of density order on purpose.
  AssetVariant variants[3] = {{2.0f, at_2, {}}, {1.0f, at_1, {}}, {1.5f, at_1_5, {}}};
  Asset asset{Asset::Kind::Embedded, variants, FACEPLATE_SIZE};
};

const Asset& faceplate() {
  static const Faceplate FACEPLATE;
  return FACEPLATE.asset;
}

// What the raster work of `make` cost on this thread.
RasterStats cost_of(const std::function<void()>& make) {
  const RasterStats before = RASTER_STATS;
  make();
  return {RASTER_STATS.decodes - before.decodes, RASTER_STATS.resamples - before.resamples};
}

// Runs `body` on a new thread, whose asset store is fresh.
void with_fresh_store(const std::function<void()>& body) { std::thread(body).join(); }

TEST(EmbeddedRaster, MakesTheExactSizeFromTheBestVariantAndResamplesOnlyWhenNeeded) {
  struct Case {
    float scale;
    uint32_t width, height;
    Rgba8 variant;
    uint64_t resamples;
  };
  const Case cases[] = {
      {1.0f, 1290, 150, RED, 0},   {1.25f, 1613, 188, GREEN, 1}, {1.5f, 1935, 225, GREEN, 0},
      {1.75f, 2258, 263, BLUE, 1}, {2.0f, 2580, 300, BLUE, 0},   {3.0f, 3870, 450, BLUE, 1},
      {0.5f, 645, 75, RED, 1},     {1e-4f, 1, 1, RED, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    EmbeddedRaster raster(faceplate(), TRANSPARENT);
    EXPECT_EQ(raster.size(), FACEPLATE_SIZE);
    const Image* image = nullptr;
    const RasterStats cost = cost_of([&] { image = &raster.faceplate(c.scale); });
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    EXPECT_EQ(cost.decodes, 1u);
    EXPECT_EQ(cost.resamples, c.resamples);
    for (const auto& [x, y] : {std::pair{0u, 0u}, {c.width / 2, c.height / 2}, {c.width - 1, c.height - 1}}) {
      EXPECT_TRUE(near(image->at(x, y), premultiplied(c.variant.r, c.variant.g, c.variant.b, 255)))
          << "at (" << x << ", " << y << ")";
    }
    EXPECT_FALSE(raster.provisional());
  }
}

TEST(EmbeddedRaster, KeepsTheTwoMostRecentlyUsedScales) {
  EmbeddedRaster raster(faceplate(), TRANSPARENT);
  struct Step {
    const char* what;
    float scale;
    uint64_t decodes;
  };
  const Step steps[] = {
      {"1.0 is new", 1.0f, 1},
      {"1.5 is new", 1.5f, 1},
      {"2.0 is new and pushes out 1.0", 2.0f, 1},
      {"1.5 is still cached and becomes the most recent", 1.5f, 0},
      {"1.0 was pushed out; it now pushes out 2.0, not 1.5", 1.0f, 1},
      {"1.5 survived", 1.5f, 0},
      {"2.0 was pushed out", 2.0f, 1},
      {"a scale one bit away is another scale", std::nextafter(2.0f, 3.0f), 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const Image* image = nullptr;
    EXPECT_EQ(cost_of([&] { image = &raster.faceplate(s.scale); }).decodes, s.decodes);
    EXPECT_EQ(image->width(), static_cast<uint32_t>(std::lround(1290.0f * s.scale)));
  }
}

TEST(EmbeddedRaster, DroppingOtherScalesKeepsOnlyTheShownOneAndRemakesTheSamePixels) {
  EmbeddedRaster raster(faceplate(), TRANSPARENT);
  const std::vector<uint32_t> at_1(raster.faceplate(1.0f).words().begin(), raster.faceplate(1.0f).words().end());
  (void)raster.faceplate(2.0f);
  ASSERT_EQ(raster.cached_scales(), (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(raster.cached_bytes(), (1290u * 150u + 2580u * 300u) * 4u);
  struct Step {
    const char* what;
    float kept;
    std::vector<float> left;
  };
  const Step steps[] = {
      {"the shown scale stays", 2.0f, {2.0f}},
      {"a scale not cached leaves nothing", 1.5f, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    raster.drop_other_scales(s.kept);
    EXPECT_EQ(raster.cached_scales(), s.left);
  }
  EXPECT_EQ(raster.cached_bytes(), 0u);
  const Image* again = nullptr;
  EXPECT_EQ(cost_of([&] { again = &raster.faceplate(1.0f); }).decodes, 1u) << "a dropped scale is made again";
  EXPECT_TRUE(std::ranges::equal(again->words(), at_1));
}

TEST(EmbeddedRaster, FillsWithTheBackgroundWhenTheAssetHasNoVariant) {
  static constexpr Asset EMPTY{Asset::Kind::Embedded, {}, {10, 4}};
  struct Case {
    const char* what;
    Rgba background;
    uint32_t word;
  };
  const Case cases[] = {
      {"the editor's faceplate grey", {32 / 255.0f, 32 / 255.0f, 36 / 255.0f, 1.0f}, 0xFF202024},
      {"a skin layer's transparency", TRANSPARENT, 0},
      {"half-transparent orange, premultiplied", {1.0f, 0.5f, 0.0f, 0.5f}, argb(128, 128, 64, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmbeddedRaster raster(EMPTY, c.background);
    const Image* image = nullptr;
    const RasterStats cost = cost_of([&] { image = &raster.faceplate(2.0f); });
    EXPECT_EQ(cost.decodes + cost.resamples, 0u);
    ASSERT_EQ(image->width(), 20u);
    ASSERT_EQ(image->height(), 8u);
    for (const uint32_t word : image->words()) ASSERT_EQ(word, c.word);
  }
}

TEST(EmbeddedRaster, AScaleThatRoundsToNothingStillGivesOnePixel) {
  static constexpr Asset EMPTY{Asset::Kind::Embedded, {}, {1290, 150}};
  EmbeddedRaster raster(EMPTY, {1, 1, 1, 1});
  for (const float scale : {0.0f, 1e-9f, -2.0f, 0.0003f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const Image& image = raster.faceplate(scale);
    EXPECT_EQ(image.width(), 1u);
    EXPECT_EQ(image.height(), 1u);
  }
}

TEST(EmbeddedRaster, StoredImagesAreProvisionalUntilTheirBytesArrive) {
  with_fresh_store([] {
    static constexpr AssetVariant VARIANTS[] = {{1.0f, {}, "plate@1x"}, {2.0f, {}, "plate@2x"}};
    static constexpr Asset STORED{Asset::Kind::Stored, VARIANTS, {4, 2}};
    EmbeddedRaster raster(STORED, {0, 0, 0, 1});

    // Nothing stored: the background, the best key wanted.
    EXPECT_EQ(cost_of([&] { EXPECT_EQ(raster.faceplate(2.0f).at(0, 0), 0xFF000000); }).decodes, 0u);
    EXPECT_TRUE(raster.provisional());
    EXPECT_EQ(STORE.borrow()->want_queue(), std::vector<std::string>{"plate@2x"});

    // Only the 1x bytes: the next best variant, enlarged, still provisional.
    STORE.borrow_mut()->publish("plate@1x", Bytes::shared(solid_png(4, 2, RED)));
    RasterStats cost = cost_of([&] { EXPECT_EQ(raster.faceplate(2.0f).at(3, 1), 0xFFFF0000); });
    EXPECT_EQ(cost.decodes, 1u);
    EXPECT_EQ(cost.resamples, 1u);
    EXPECT_TRUE(raster.provisional());
    EXPECT_EQ(cost_of([&] { raster.faceplate(2.0f); }).decodes, 0u) << "current while the generation stands";
    EXPECT_EQ(STORE.borrow()->want_queue(), std::vector<std::string>{"plate@2x"}) << "asked for once";

    // The 2x bytes arrive and move the generation on: the image is remade, final.
    STORE.borrow_mut()->publish("plate@2x", Bytes::shared(solid_png(8, 4, BLUE)));
    cost = cost_of([&] { EXPECT_EQ(raster.faceplate(2.0f).at(7, 3), 0xFF0000FF); });
    EXPECT_EQ(cost.decodes, 1u);
    EXPECT_EQ(cost.resamples, 0u);
    EXPECT_FALSE(raster.provisional());
    STORE.borrow_mut()->publish("elsewhere", Bytes::shared({}));
    EXPECT_EQ(cost_of([&] { raster.faceplate(2.0f); }).decodes, 0u) << "a final image outlives generations";
  });
}

TEST(EmbeddedRaster, WantAsksTheStoreOnlyForMissingStoredBytes) {
  with_fresh_store([] {
    static constexpr AssetVariant STORED_VARIANTS[] = {{1.0f, {}, "knob@1x"}, {2.0f, {}, "knob@2x"}};
    static constexpr Asset STORED{Asset::Kind::Stored, STORED_VARIANTS, {64, 64}};
    STORE.borrow_mut()->publish("knob@2x", Bytes::shared({}));
    const EmbeddedRaster stored(STORED, TRANSPARENT);
    stored.want(2.0f);
    stored.want(0.5f);
    stored.want(1.0f);
    EmbeddedRaster(faceplate(), TRANSPARENT).want(1.0f);
    EXPECT_EQ(STORE.borrow()->want_queue(), std::vector<std::string>{"knob@1x"});
  });
}

TEST(EmbeddedRasterDeathTest, ACorruptPngStopsWithTheVariantAndTheDecodersMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static const std::vector<uint8_t> GARBAGE = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  static const std::vector<uint8_t> GOOD = solid_png(4, 4, RED);
  static const std::vector<uint8_t> CUT(GOOD.begin(), GOOD.begin() + 40);
  static const AssetVariant EMBEDDED_VARIANTS[] = {{1.0f, GOOD, {}}, {1.5f, GARBAGE, {}}};
  static const Asset EMBEDDED{Asset::Kind::Embedded, EMBEDDED_VARIANTS, {2, 2}};
  EXPECT_DEATH(EmbeddedRaster(EMBEDDED, TRANSPARENT).faceplate(1.25f),
               R"(^faceplate PNG for scale 1\.5 \(embedded\) is corrupt: .+)");

  static constexpr AssetVariant STORED_VARIANTS[] = {{2.0f, {}, "plate@2x"}};
  static constexpr Asset STORED{Asset::Kind::Stored, STORED_VARIANTS, {2, 2}};
  EXPECT_DEATH(
      {
        STORE.borrow_mut()->publish("plate@2x", Bytes::borrowed(CUT));
        EmbeddedRaster(STORED, TRANSPARENT).faceplate(2.0f);
      },
      R"(^faceplate PNG for scale 2 \(plate@2x\) is corrupt: .+)");
}

}  // namespace embedded_raster_test
}  // namespace orvane::core
