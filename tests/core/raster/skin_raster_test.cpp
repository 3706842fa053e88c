#include "core/raster/skin_raster.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/raster/store.h"
#include "support/test_skin.h"

namespace orvane::core {
namespace {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};

// A square target with the layer drawn through a plain `density` scale.
template <class Paint>
Image drawn(uint32_t side, float density, Paint paint) {
  Image image(side, side);
  Canvas canvas(image.pixels(), Transform::scale_then_translate(density, 0, 0));
  paint(canvas);
  return image;
}

TEST(SkinRaster, DrawsALayerAtItsLogicalSizeAtAnyDensity) {
  TestSkin skin("square", {4, 4}, {solid(RED)});
  SkinRaster raster(skin.skin);
  for (const float density : {1.0f, 1.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "density " << density);
    const Image image = drawn(20, density, [&](Canvas& canvas) { raster.draw(canvas, 0, {1, 1}, density); });
    // The layer covers logical 1..5 in both directions: its area in pixels is (4·density)².
    double coverage = 0;
    for (const uint32_t word : image.words()) coverage += alpha_of(word) / 255.0;
    EXPECT_NEAR(coverage, 16.0 * density * density, 0.5);
    const auto inside = static_cast<uint32_t>(3.0f * density);
    EXPECT_EQ(image.at(inside, inside), 0xFFFF0000);
    EXPECT_EQ(image.at(static_cast<uint32_t>(5.5f * density), inside), 0u);
  }
}

TEST(SkinRaster, TurnsALayerClockwiseAboutACentre) {
  // A bar from the top edge down to the centre of an 8 x 8 layer.
  TestSkin skin("pointer", {8, 8}, {[](float x, float y) { return x >= 3 && x < 5 && y < 4 ? RED : Rgba8{}; }});
  SkinRaster raster(skin.skin);
  struct Case {
    float degrees;
    Point lit;
    Point dark;
  };
  const Case cases[] = {
      {0, {4, 1}, {7, 4}},
      {90, {7, 4}, {4, 1}},
      {180, {4, 7}, {4, 1}},
      {-90, {1, 4}, {7, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    const Image image =
        drawn(16, 2.0f, [&](Canvas& canvas) { raster.draw_rotated(canvas, 0, {0, 0}, 2.0f, c.degrees, {4, 4}); });
    EXPECT_EQ(image.at(static_cast<uint32_t>(2 * c.lit.x), static_cast<uint32_t>(2 * c.lit.y)), 0xFFFF0000);
    EXPECT_EQ(image.at(static_cast<uint32_t>(2 * c.dark.x), static_cast<uint32_t>(2 * c.dark.y)), 0u);
  }
}

TEST(SkinRaster, FillsAnAreaWithTheLayerWhereItLies) {
  // Red above y = 4, blue below, laid down at (2, 0): the area sees the layer's own rows,
  // and nothing beyond the layer's bottom at y = 8.
  TestSkin skin("halves", {4, 8}, {[](float, float y) { return y < 4 ? RED : BLUE; }});
  SkinRaster raster(skin.skin);
  const Image image = drawn(16, 1.0f, [&](Canvas& canvas) { raster.fill(canvas, 0, {2, 0}, 1.0f, {2, 3, 4, 9}); });
  struct Case {
    uint32_t x, y, word;
  };
  const Case cases[] = {
      {3, 2, 0}, {3, 3, 0xFFFF0000}, {3, 5, 0xFF0000FF}, {5, 7, 0xFF0000FF}, {3, 8, 0}, {6, 5, 0}, {1, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
    EXPECT_EQ(image.at(c.x, c.y), c.word);
  }
}

TEST(SkinRaster, PrepareAsksEveryLayerOnlyWhenTheDensityChanges) {
  std::thread([] {
    static constexpr AssetVariant A[] = {{1.0f, {}, "a@1x"}, {2.0f, {}, "a@2x"}};
    static constexpr AssetVariant B[] = {{1.0f, {}, "b@1x"}};
    static constexpr Asset LAYERS[] = {{Asset::Kind::Stored, A, {8, 8}}, {Asset::Kind::Stored, B, {8, 8}}};
    static constexpr Skin SKIN{"stored", LAYERS, 270.0f, 0.0f};
    SkinRaster raster(SKIN);
    EXPECT_FALSE(raster.density().has_value());
    raster.prepare(2.0f);
    EXPECT_EQ(raster.density(), 2.0f);
    EXPECT_EQ(STORE.borrow()->want_queue(), (std::vector<std::string>{"a@2x", "b@1x"}));
    raster.prepare(1.0f);
    EXPECT_EQ(raster.density(), 1.0f);
    EXPECT_EQ(STORE.borrow()->want_queue(), (std::vector<std::string>{"a@2x", "b@1x", "a@1x"}));
  }).join();
}

TEST(SkinRasterDeathTest, ALayerTheSkinLacksIsAProgrammingError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TestSkin skin("knob", {8, 8}, {solid(RED), solid(BLUE)});
  SkinRaster raster(skin.skin);
  EXPECT_DEATH(raster.layer(2, 1.0f), R"(^skin "knob" has no layer 2: give the skin every layer its widget draws)");
}

}  // namespace
}  // namespace orvane::core
