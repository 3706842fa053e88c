#pragma once
// The gallery's surface: one control of every kind the framework has, drawn by the
// primitive widgets over a plain faceplate that only prints captions and button labels.
// Two tabs switch a page group between the Trim and the Width knob. The meter and the scope
// show the output live; Match sets Level so that the output peaks at MATCH_TARGET.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/control.h"
#include "core/layout.h"
#include "core/skin.h"

namespace gallery {

using orvane::core::Control;
using orvane::core::ControlKind;
using orvane::core::Rect;

/// A control by name; its value is its id and its position in CONTROLS.
enum class Slot : uint16_t {
  TabTrim, TabWidth, Preset, Previous, Next, Init, Randomise, Save, SaveAs, Panel,
  Gain, Trim, Width, Mode, Sine, Triangle, Square, Saw, Bypass, Mute, Colour, Meter, Scope, Match,
};

constexpr orvane::core::ControlId id(Slot slot) { return static_cast<orvane::core::ControlId>(slot); }

/// The page group the tabs switch; its pages have no pictures of their own.
inline constexpr std::string_view PAGES = "pages";
extern const std::array<orvane::core::PageGroup, 1> PAGE_GROUPS;

namespace detail {
using Tag = ControlKind::Tag;
constexpr Control control(Slot slot, std::string_view name, ControlKind kind, Rect rect) {
  return Control{rect, name, nullptr, kind, id(slot), {}};
}
constexpr Control on_page(Control control, uint16_t page) {
  control.shown_on = orvane::core::ShownOn{0, page};
  return control;
}
constexpr ControlKind of(Tag tag) { return ControlKind::of(tag); }
}  // namespace detail

/// Where the tabs' pages swap controls.
inline constexpr Rect PAGE_REGION{70, 78, 90, 90};

/// The output level (dB) the Match button aims Level at: inside a meter segment (−14 to
/// −12 dB), so a matched tone lights a definite number of them.
inline constexpr float MATCH_TARGET = -13.0f;

/// Every control, in layout order.
inline constexpr std::array<Control, 24> CONTROLS{{
    detail::control(Slot::TabTrim, "tab_trim", ControlKind::tab(0, PAGES), {72, 56, 42, 20}),
    detail::control(Slot::TabWidth, "tab_width", ControlKind::tab(1, PAGES), {116, 56, 42, 20}),
    detail::control(Slot::Preset, "preset", detail::of(detail::Tag::Preset), {12, 12, 200, 22}),
    detail::control(Slot::Previous, "previous", detail::of(detail::Tag::Action), {218, 12, 24, 22}),
    detail::control(Slot::Next, "next", detail::of(detail::Tag::Action), {246, 12, 24, 22}),
    detail::control(Slot::Init, "init", detail::of(detail::Tag::Action), {280, 12, 44, 22}),
    detail::control(Slot::Randomise, "randomise", detail::of(detail::Tag::Action), {328, 12, 70, 22}),
    detail::control(Slot::Save, "save", detail::of(detail::Tag::Action), {408, 12, 48, 22}),
    detail::control(Slot::SaveAs, "save_as", detail::of(detail::Tag::Action), {460, 12, 64, 22}),
    detail::control(Slot::Panel, "panel", detail::of(detail::Tag::Action), {534, 12, 64, 22}),
    detail::control(Slot::Gain, "gain", detail::of(detail::Tag::Fader), {24, 56, 28, 110}),
    detail::on_page(detail::control(Slot::Trim, "trim", detail::of(detail::Tag::Knob), {85, 92, 60, 60}), 0),
    detail::on_page(detail::control(Slot::Width, "width", detail::of(detail::Tag::Knob), {85, 92, 60, 60}), 1),
    detail::control(Slot::Mode, "mode", detail::of(detail::Tag::Selector), {186, 56, 28, 110}),
    detail::control(Slot::Sine, "sine", ControlKind::radio(0, "shape"), {240, 62, 18, 18}),
    detail::control(Slot::Triangle, "triangle", ControlKind::radio(1, "shape"), {240, 88, 18, 18}),
    detail::control(Slot::Square, "square", ControlKind::radio(2, "shape"), {240, 114, 18, 18}),
    detail::control(Slot::Saw, "saw", ControlKind::radio(3, "shape"), {240, 140, 18, 18}),
    detail::control(Slot::Bypass, "bypass", detail::of(detail::Tag::Toggle), {340, 74, 40, 60}),
    detail::control(Slot::Mute, "mute", detail::of(detail::Tag::Button), {406, 92, 24, 24}),
    detail::control(Slot::Colour, "colour", detail::of(detail::Tag::Dropdown), {460, 80, 138, 22}),
    detail::control(Slot::Meter, "meter", detail::of(detail::Tag::Meter), {620, 56, 24, 110}),
    detail::control(Slot::Scope, "scope", detail::of(detail::Tag::Scope), {656, 56, 92, 110}),
    detail::control(Slot::Match, "match", detail::of(detail::Tag::Action), {608, 12, 64, 22}),
}};

/// The surface: 760 x 200 logical units.
inline constexpr orvane::core::Layout LAYOUT{CONTROLS, PAGE_GROUPS, {760.0f, 200.0f}};

static_assert(LAYOUT.ids_match_positions(), "a control's id is its position in CONTROLS");
static_assert(CONTROLS[id(Slot::Match)].name == "match" && id(Slot::Match) + 1 == CONTROLS.size(),
              "Slot follows CONTROLS");

}  // namespace gallery
