#pragma once
// The gallery's parameters: one of every kind a control can show (continuous, bipolar,
// stepped, toggle, a long list for a scrolling menu). Gain, Trim, Bypass, Mute and Level
// drive the engine; the others only show what their controls do. Level is a plain factor,
// the kind of gain a level match sets.

#include <array>
#include <cstdint>
#include <string_view>

#include "model/param.h"

namespace gallery {

inline constexpr std::string_view MODE_LABELS[] = {"Soft", "Medium", "Hard"};
inline constexpr std::string_view SHAPE_LABELS[] = {"Sine", "Triangle", "Square", "Saw"};
inline constexpr std::string_view COLOUR_LABELS[] = {"Amber", "Azure",   "Coral",  "Crimson", "Ivory",
                                                     "Jade",  "Lilac",   "Ochre",  "Olive",   "Pearl",
                                                     "Ruby",  "Saffron", "Slate",  "Teal",    "Umber"};

using orvane::model::ParamKind;
using orvane::model::ParamSpec;
using orvane::model::Taper;

/// The table, in index order.
inline constexpr std::array<ParamSpec, 10> PARAMS{{
    {.kind = ParamKind::continuous(), .name = "Gain", .unit = "dB", .min = -24.0f, .max = 12.0f,
     .default_value = 0.0f, .id = 1, .decimals = 1},
    {.kind = ParamKind::continuous(), .taper = Taper::bipolar(), .name = "Trim", .unit = "dB", .min = -12.0f,
     .max = 12.0f, .default_value = 0.0f, .id = 2, .decimals = 1},
    {.kind = ParamKind::stepped(MODE_LABELS), .name = "Mode", .max = 2.0f, .id = 3},
    {.kind = ParamKind::stepped(SHAPE_LABELS), .name = "Shape", .max = 3.0f, .id = 4},
    {.kind = ParamKind::toggle(), .name = "Bypass", .id = 5},
    {.kind = ParamKind::toggle(), .name = "Mute", .id = 6},
    {.kind = ParamKind::stepped(COLOUR_LABELS), .name = "Colour", .max = 14.0f, .id = 7},
    {.kind = ParamKind::continuous(), .name = "Width", .unit = "%", .max = 100.0f, .default_value = 100.0f,
     .id = 8},
    {.kind = ParamKind::continuous(), .name = "Drive", .unit = "%", .max = 100.0f, .id = 9},
    {.kind = ParamKind::continuous(), .name = "Level", .min = 0.0f, .max = 4.0f, .default_value = 1.0f, .id = 10,
     .decimals = 3},
}};

/// A parameter by name; `index` gives its table position.
enum class Param : uint32_t { Gain, Trim, Mode, Shape, Bypass, Mute, Colour, Width, Drive, Level };

constexpr uint32_t index(Param param) { return static_cast<uint32_t>(param); }

static_assert(PARAMS[index(Param::Level)].name == "Level" && PARAMS.size() == index(Param::Level) + 1,
              "Param follows PARAMS");

}  // namespace gallery
