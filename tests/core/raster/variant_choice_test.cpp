#include "core/raster/variant_choice.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace orvane::core {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Out of order on purpose: the walk must not depend on the table's order.
constexpr AssetVariant THREE[] = {{2.0f, {}, "2x"}, {1.0f, {}, "1x"}, {1.5f, {}, "1.5x"}};

TEST(ChooseVariant, PrefersTheSmallestDensityAtOrAboveTheScale) {
  struct Case {
    float scale;
    std::optional<size_t> expected;
  };
  const Case cases[] = {
      {1.0f, 1}, {1.25f, 2}, {1.5f, 2}, {1.75f, 0}, {2.0f, 0}, {3.0f, 0}, {0.5f, 1}, {0.0f, 1},
      {-1.0f, 1}, {NaN, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    EXPECT_EQ(preferred_variant(THREE, c.scale), c.expected);
  }
}

TEST(ChooseVariant, LeavesOutWhatIsNotUsable) {
  const auto without = [](std::string_view key) { return [key](const AssetVariant& v) { return v.key != key; }; };
  struct Case {
    const char* what;
    float scale;
    std::string_view missing;
    std::optional<size_t> expected;
  };
  const Case cases[] = {
      {"1.5x missing at 1.25: the next above", 1.25f, "1.5x", 0},
      {"2x missing at 3: the largest below", 3.0f, "2x", 2},
      {"1x missing at 0.5", 0.5f, "1x", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(choose_variant(std::span(THREE), c.scale, without(c.missing)), c.expected);
  }
  EXPECT_EQ(choose_variant(std::span(THREE), 1.0f, [](const AssetVariant&) { return false; }), std::nullopt);
  EXPECT_EQ(preferred_variant({}, 1.0f), std::nullopt);
}

TEST(ChooseVariant, TheEarlierOfEqualDensitiesWins) {
  constexpr AssetVariant TWINS[] = {{0.5f, {}, "small"}, {1.0f, {}, "first"}, {1.0f, {}, "second"},
                                    {0.5f, {}, "small again"}};
  EXPECT_EQ(preferred_variant(TWINS, 0.75f), 1u);
  EXPECT_EQ(preferred_variant(TWINS, 2.0f), 1u);
  EXPECT_EQ(preferred_variant(TWINS, 0.25f), 0u);
}

}  // namespace
}  // namespace orvane::core
