#pragma once
// Ostrel's ten parameters. The index is the parameter's number inside the program (engine,
// model, bridge words, state blob); the id is what hosts store in projects and automation,
// so ids never change once released.

#include <array>
#include <cstdint>
#include <string_view>

#include "model/param.h"

namespace ostrel {

/// The Gamma read-out: the knob's base-10 logarithm shown as the curve exponent.
float gamma_from_knob(float x);
/// A typed exponent back to the knob's logarithm, floored so 0 stays finite.
float gamma_to_knob(float y);

inline constexpr std::string_view CRUSH_MODE_LABELS[] = {"Asymmetric", "Symmetric"};
inline constexpr std::string_view STEREO_LABELS[] = {"Mono", "Separate", "Linked"};
inline constexpr std::string_view DETECT_LABELS[] = {"Peak", "Range"};

using orvane::model::ParamKind;
using orvane::model::ParamSpec;
using orvane::model::Taper;

/// The product's parameter table, in index order.
inline constexpr std::array<ParamSpec, 10> PARAMS{{
    {.kind = ParamKind::continuous(), .taper = Taper::linear(), .name = "Gain", .unit = "dB",
     .min = 0.0f, .max = 20.0f, .default_value = 0.0f, .id = 1, .decimals = 1},
    {.kind = ParamKind::toggle(), .taper = Taper::linear(), .name = "Auto Gain",
     .min = 0.0f, .max = 1.0f, .default_value = 0.0f, .id = 2, .decimals = 0},
    {.kind = ParamKind::continuous(), .taper = Taper::bipolar(), .name = "Gamma",
     .to_display = gamma_from_knob, .from_display = gamma_to_knob,
     .min = -1.0f, .max = 1.0f, .default_value = 0.0f, .id = 3, .decimals = 2},
    {.kind = ParamKind::continuous(), .taper = Taper::skew(4.0f), .name = "Bit Depth", .unit = "bits",
     .min = 1.0f, .max = 16.0f, .default_value = 4.0f, .id = 4, .decimals = 1},
    {.kind = ParamKind::continuous(), .taper = Taper::skew(20.0f), .name = "Smoothing", .unit = "%",
     .min = 0.0f, .max = 100.0f, .default_value = 0.0f, .id = 5, .decimals = 0},
    {.kind = ParamKind::toggle(CRUSH_MODE_LABELS), .taper = Taper::linear(), .name = "Crush Mode",
     .min = 0.0f, .max = 1.0f, .default_value = 0.0f, .id = 6, .decimals = 0},
    {.kind = ParamKind::continuous(), .taper = Taper::linear(), .name = "Mix", .unit = "%",
     .min = 0.0f, .max = 100.0f, .default_value = 100.0f, .id = 7, .decimals = 0},
    {.kind = ParamKind::stepped(STEREO_LABELS), .taper = Taper::linear(), .name = "Stereo",
     .min = 0.0f, .max = 2.0f, .default_value = 2.0f, .id = 8, .decimals = 0},
    // The centre is the geometric mean of the ends, so the sweep is purely logarithmic.
    {.kind = ParamKind::continuous(), .taper = Taper::skew(70.71068f), .name = "Decay", .unit = "ms",
     .min = 1.0f, .max = 5000.0f, .default_value = 115.0f, .id = 9, .decimals = 0},
    {.kind = ParamKind::toggle(DETECT_LABELS), .taper = Taper::linear(), .name = "Detect",
     .min = 0.0f, .max = 1.0f, .default_value = 1.0f, .id = 10, .decimals = 0},
}};

/// A parameter by name. Scoped, so that a control slot or a stray number can never index
/// the table by accident; `index` gives the table position.
enum class Param : uint32_t {
  Gain, AutoGain, Gamma, BitDepth, Smoothing, CrushMode, Mix, Stereo, Decay, Detect,
};

/// The table index of `param`.
constexpr uint32_t index(Param param) { return static_cast<uint32_t>(param); }

static_assert([] {
  constexpr std::array<std::string_view, 10> NAMES{"Gain",       "Auto Gain", "Gamma", "Bit Depth", "Smoothing",
                                                   "Crush Mode", "Mix",       "Stereo", "Decay",   "Detect"};
  for (uint32_t i = 0; i < NAMES.size(); ++i) {
    if (PARAMS[i].name != NAMES[i]) return false;
  }
  return index(Param::Detect) + 1 == PARAMS.size();
}(), "Param follows the table order");
static_assert([] {
  for (const auto& p : PARAMS) {
    if (!(p.min <= p.default_value && p.default_value <= p.max)) return false;
  }
  return true;
}(), "every default lies in its range");

}  // namespace ostrel
