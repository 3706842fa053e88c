#pragma once
// A small parameter table covering each kind and taper the bindings treat differently.

#include <array>
#include <string_view>

#include "model/param.h"

namespace orvane::model::testing {

inline constexpr std::string_view MODE_LABELS[] = {"Low", "Mid", "High"};
inline constexpr std::string_view STEP_LABELS[] = {"1", "2", "3", "4", "5"};

enum : uint32_t { LEVEL, PAN, POWER, MODE, STEPS };

inline constexpr std::array<ParamSpec, 5> TABLE{{
    {.kind = ParamKind::continuous(), .name = "Level", .min = 0.0f, .max = 10.0f,
     .default_value = 5.0f, .id = 1},
    {.kind = ParamKind::continuous(), .taper = Taper::bipolar(), .name = "Pan", .min = -1.0f,
     .max = 1.0f, .default_value = 0.0f, .id = 2},
    {.kind = ParamKind::toggle(), .name = "Power", .min = 0.0f, .max = 1.0f, .default_value = 0.0f,
     .id = 3},
    {.kind = ParamKind::stepped(MODE_LABELS), .name = "Mode", .min = 0.0f, .max = 2.0f,
     .default_value = 1.0f, .id = 4},
    {.kind = ParamKind::stepped(STEP_LABELS), .name = "Steps", .min = 0.0f, .max = 4.0f,
     .default_value = 0.0f, .id = 5},
}};

}  // namespace orvane::model::testing
