#include "core/widgets/blank.h"

#include <gtest/gtest.h>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

TEST(Blank, DrawsNothingInAnyState) {
  const ControlState states[] = {
      {},
      {.value = 1.0f, .hovered = true, .pressed = true, .focused = true, .selected = true, .dimmed = true},
  };
  Blank blank;
  EXPECT_FALSE(blank.draws_dimmed());
  for (const ControlState& state : states) {
    const Rendered r = render(blank, {833, 45, 150, 74}, 2.0f, state);
    for (uint32_t word : r.image.words()) ASSERT_EQ(word, 0u);
  }
}

}  // namespace
}  // namespace orvane::core
