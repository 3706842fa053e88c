#pragma once
// One record of an editor surface's static control table. Products write these tables as
// constexpr data; everything above the layout (compositor, widgets, recogniser, bindings)
// addresses a control by its id, which is its position in the table.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/geom.h"

namespace orvane::core {

struct Skin;

/// A control's number: its index in the layout's control list.
using ControlId = uint16_t;

/// What sort of control sits at a place; `radio` and `tab` carry a number and a group name.
struct ControlKind {
  /// The stored kind number; the values are fixed because diagnostics and tables rely on them.
  enum class Tag : uint16_t {
    Knob = 0,
    Fader = 1,
    Selector = 2,
    Toggle = 3,
    Button = 4,
    Dropdown = 5,
    Preset = 6,
    Action = 7,
    Scope = 8,
    Meter = 9,
    Canvas = 10,
    Radio = 11,
    Tab = 12,
  };

  /// The display names, indexed by tag; binding diagnostics print them.
  static constexpr std::array<std::string_view, 13> NAMES = {
      "knob",   "fader", "selector", "toggle", "button", "dropdown", "preset",
      "action", "scope", "meter",    "canvas", "radio",  "tab"};

  Tag tag = Tag::Knob;
  /// Radio: the value index it selects. Tab: the page it shows. Otherwise 0.
  uint16_t index = 0;
  /// Radio: its group's name. Tab: its page group's name. Otherwise empty.
  std::string_view group{};

  /// A kind without payload; radio and tab need their own factories.
  static constexpr ControlKind of(Tag tag) { return ControlKind{tag, 0, {}}; }
  /// A radio button selecting `value` within the group `group`.
  static constexpr ControlKind radio(uint16_t value, std::string_view group) {
    return ControlKind{Tag::Radio, value, group};
  }
  /// A tab showing page `page` of the page group `group`.
  static constexpr ControlKind tab(uint16_t page, std::string_view group) {
    return ControlKind{Tag::Tab, page, group};
  }

  /// The kind's display name, e.g. "knob".
  constexpr std::string_view name() const { return NAMES[static_cast<uint16_t>(tag)]; }

  /// Meters and scopes only display; every other kind takes the pointer.
  constexpr bool hit_testable() const { return tag != Tag::Scope && tag != Tag::Meter; }

  /// Same kind; radio and tab must also agree on their number and group name.
  friend constexpr bool operator==(const ControlKind& a, const ControlKind& b) {
    if (a.tag != b.tag) {
      return false;
    }
    if (a.tag == Tag::Radio || a.tag == Tag::Tab) {
      return a.index == b.index && a.group == b.group;
    }
    return true;
  }
};

/// Page condition of a control: it exists only while `page` of page group `group` is shown.
struct ShownOn {
  uint16_t group = 0;
  uint16_t page = 0;

  friend constexpr bool operator==(ShownOn, ShownOn) = default;
};

/// One control of a static surface description.
struct Control {
  Rect rect{};
  /// The control's key, e.g. "gain"; used in diagnostics and by product definitions.
  std::string_view name{};
  /// Present: drawn from this skin's sprites. Absent: drawn from primitives.
  const Skin* skin = nullptr;
  ControlKind kind{};
  /// Must equal the control's index in its layout.
  ControlId id = 0;
  std::optional<ShownOn> shown_on{};
};

}  // namespace orvane::core
