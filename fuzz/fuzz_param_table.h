#pragma once
// The parameter table the state fuzz target and its seed generator share: ten parameters
// with ids 1 to 10 like the product's, and defaults that differ from each other so that a
// value landing on the wrong index shows.

#include <array>

#include "model/param.h"

namespace ostrel_fuzz {

/// Ten plain parameters, ids 1 to 10 in table order.
inline constexpr std::array<orvane::model::ParamSpec, 10> FUZZ_TABLE{{
    {.name = "p1", .default_value = 0.5f, .id = 1},   {.name = "p2", .default_value = 1.5f, .id = 2},
    {.name = "p3", .default_value = 2.5f, .id = 3},   {.name = "p4", .default_value = 3.5f, .id = 4},
    {.name = "p5", .default_value = 4.5f, .id = 5},   {.name = "p6", .default_value = 5.5f, .id = 6},
    {.name = "p7", .default_value = 6.5f, .id = 7},   {.name = "p8", .default_value = 7.5f, .id = 8},
    {.name = "p9", .default_value = 8.5f, .id = 9},   {.name = "p10", .default_value = 9.5f, .id = 10},
}};

}  // namespace ostrel_fuzz
