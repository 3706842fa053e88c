#pragma once
// Ostrel's faceplate: a 1290 x 150 panel with six sprite knobs, the Auto Gain button,
// three lever switches and the window in which the crushing curve is drawn. Positions are
// the 1x artwork's pixels; the captions and scales are printed in the artwork itself.

#include <array>

#include "core/control.h"
#include "core/layout.h"
#include "core/skin.h"

namespace ostrel::faceplate {

using orvane::core::Asset;
using orvane::core::Control;
using orvane::core::ControlKind;
using orvane::core::Skin;

/// The whole panel: 1290 x 150 logical units with its printed captions, scales and the
/// empty display window, at densities 1, 1.5 and 2.
extern const Asset FACEPLATE;

// The skins are defined beside the compiled-in artwork (skins.cpp), so that this table can
// be read by the program that draws that artwork.
namespace skins {

/// The knob: layer 0 the pointer (drawn rotated), layers 1..6 the knurled body's lighting
/// phases, which repeat every 15 degrees.
extern const Skin KNOB;
/// The Auto Gain key: unlit, then lit.
extern const Skin BUTTON;
/// A two-position lever switch: down, up.
extern const Skin TOGGLE2;
/// A three-position lever switch: down, middle, up; the ends are the two-position images.
extern const Skin TOGGLE3;

}  // namespace skins

/// A control by name. Scoped, and numbered apart from `Param`: the faceplate's order is
/// not the parameter table's, so neither may index the other's tables.
enum class ControlSlot : uint16_t {
  Gain, Decay, Gamma, BitDepth, Smoothing, Mix, AutoGain, Detect, CrushMode, Stereo, Display,
};

/// The control id of `slot`: its position in CONTROLS.
constexpr orvane::core::ControlId id(ControlSlot slot) { return static_cast<orvane::core::ControlId>(slot); }

namespace detail {
constexpr Control control(ControlSlot slot, std::string_view name, ControlKind::Tag kind,
                          float x, float y, float w, float h, const Skin* skin) {
  return Control{{x, y, w, h}, name, skin, ControlKind::of(kind), id(slot), {}};
}
using Tag = ControlKind::Tag;
}  // namespace detail

/// The eleven controls in layout order; a control's id is its position.
inline constexpr std::array<Control, 11> CONTROLS{{
    detail::control(ControlSlot::Gain, "gain", detail::Tag::Knob, 218, 60, 64, 64, &skins::KNOB),
    detail::control(ControlSlot::Decay, "decay", detail::Tag::Knob, 410, 60, 64, 64, &skins::KNOB),
    detail::control(ControlSlot::Gamma, "gamma", detail::Tag::Knob, 520, 60, 64, 64, &skins::KNOB),
    detail::control(ControlSlot::BitDepth, "bit_depth", detail::Tag::Knob, 618, 60, 64, 64, &skins::KNOB),
    detail::control(ControlSlot::Smoothing, "smoothing", detail::Tag::Knob, 716, 60, 64, 64, &skins::KNOB),
    detail::control(ControlSlot::Mix, "mix", detail::Tag::Knob, 1160, 60, 64, 64, &skins::KNOB),
    detail::control(ControlSlot::AutoGain, "auto_gain", detail::Tag::Button, 297, 77, 30, 30, &skins::BUTTON),
    detail::control(ControlSlot::Detect, "detect", detail::Tag::Toggle, 349, 69, 46, 46, &skins::TOGGLE2),
    detail::control(ControlSlot::CrushMode, "crush_mode", detail::Tag::Toggle, 1023, 69, 46, 46, &skins::TOGGLE2),
    detail::control(ControlSlot::Stereo, "stereo", detail::Tag::Toggle, 1085, 69, 46, 46, &skins::TOGGLE3),
    detail::control(ControlSlot::Display, "display", detail::Tag::Canvas, 833, 45, 150, 74, nullptr),
}};

/// The faceplate surface: the controls above, no page groups.
inline constexpr orvane::core::Layout LAYOUT{CONTROLS, {}, {1290.0f, 150.0f}};

static_assert(LAYOUT.ids_match_positions(), "a control's id is its position in CONTROLS");
static_assert(id(ControlSlot::Display) + 1 == CONTROLS.size() && CONTROLS[id(ControlSlot::Stereo)].name == "stereo",
              "ControlSlot follows CONTROLS");
static_assert([] {
  for (const Control& c : CONTROLS) {
    if (c.rect.x < 0 || c.rect.y < 0 || c.rect.x + c.rect.w > LAYOUT.size.w ||
        c.rect.y + c.rect.h > LAYOUT.size.h) {
      return false;
    }
  }
  return true;
}(), "every control lies on the faceplate");

}  // namespace ostrel::faceplate
