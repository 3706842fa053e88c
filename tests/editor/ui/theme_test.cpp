// The thread's current theme: the default outside a `with`, the given one inside it.

#include "editor/ui/theme.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace orvane::editor {
namespace {

TEST(Theme, WithMakesAThemeCurrentOnlyForItsAction) {
  EXPECT_EQ(current_theme(), Theme{});
  EXPECT_EQ(current_theme().panel, (ThemeColour{24, 24, 27, 255}));
  Theme red;
  red.panel = {200, 0, 0, 255};
  const int seen = with(red, [] { return current_theme().panel.r; });
  EXPECT_EQ(seen, 200);
  EXPECT_EQ(current_theme(), Theme{});

  EXPECT_THROW(with(red, []() -> int { throw std::runtime_error("drawing failed"); }), std::runtime_error);
  EXPECT_EQ(current_theme(), Theme{}) << "restored when the action fails";

  with(red, [] {
    std::thread other([] { EXPECT_EQ(current_theme(), Theme{}) << "each thread has its own"; });
    other.join();
  });
}

}  // namespace
}  // namespace orvane::editor
