#pragma once
// Events addressed to one control, as the gesture recogniser derives them from raw input.
// Bindings decide what each means for a value; nothing here knows about values.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/control.h"
#include "core/geom.h"
#include "core/input.h"

namespace orvane::core {

/// One event for one control; which control travels beside it.
struct ControlEvent {
  /// Files were dropped on the control.
  struct DropFiles {
    std::vector<std::string> paths;
    friend bool operator==(const DropFiles&, const DropFiles&) = default;
  };
  /// Other data was dropped on the control.
  struct DropItems {
    std::vector<uint32_t> items;
    friend bool operator==(const DropItems&, const DropItems&) = default;
  };
  /// A button went down on the control.
  struct Press {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Press&, const Press&) = default;
  };
  /// The button pressed on the control came up.
  struct Release {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Release&, const Release&) = default;
  };
  /// A left press and release without a drag; `count` is 2 for a double click.
  struct Click {
    Modifiers modifiers;
    uint8_t count = 1;
    friend constexpr bool operator==(const Click&, const Click&) = default;
  };
  /// The left button is down and the pointer moved beyond the threshold.
  struct DragStart {
    Modifiers modifiers;
    Point press_position;
    friend constexpr bool operator==(const DragStart&, const DragStart&) = default;
  };
  /// The pointer moved by `delta` during a drag and is now at `position`.
  struct Drag {
    Modifiers modifiers;
    Delta delta;
    Point position;
    friend constexpr bool operator==(const Drag&, const Drag&) = default;
  };
  /// The drag ended; `over` is the control under the pointer at the end, if known.
  struct DragEnd {
    std::optional<ControlId> over;
    Modifiers modifiers;
    friend constexpr bool operator==(const DragEnd&, const DragEnd&) = default;
  };
  /// The wheel turned by `delta` lines over the control.
  struct Wheel {
    Modifiers modifiers;
    Delta delta;
    friend constexpr bool operator==(const Wheel&, const Wheel&) = default;
  };
  /// The pointer came over the control.
  struct HoverEnter {
    friend constexpr bool operator==(const HoverEnter&, const HoverEnter&) = default;
  };
  /// The pointer moved over the hovered control.
  struct HoverMove {
    Point position;
    friend constexpr bool operator==(const HoverMove&, const HoverMove&) = default;
  };
  /// The pointer left the control.
  struct HoverLeave {
    friend constexpr bool operator==(const HoverLeave&, const HoverLeave&) = default;
  };
  /// The pointer rested on the control long enough for a tooltip.
  struct ShowTip {
    friend constexpr bool operator==(const ShowTip&, const ShowTip&) = default;
  };
  /// A key went down or up while the control had key focus.
  struct KeyInput {
    core::Key key;
    Modifiers modifiers;
    bool pressed = true;
    friend constexpr bool operator==(const KeyInput&, const KeyInput&) = default;
  };

  using Variant = std::variant<DropFiles, DropItems, Press, Release, Click, DragStart, Drag,
                               DragEnd, Wheel, HoverEnter, HoverMove, HoverLeave, ShowTip,
                               KeyInput>;
  Variant value;

  /// Wraps any one of the alternatives.
  template <typename T>
    requires std::is_constructible_v<Variant, T&&>
  ControlEvent(T&& alternative) : value(std::forward<T>(alternative)) {}

  /// The alternative if the event is one, else null.
  template <typename T>
  const T* as() const {
    return std::get_if<T>(&value);
  }

  friend bool operator==(const ControlEvent&, const ControlEvent&) = default;
};

/// The recogniser's output: events in the order they happened, each with its control.
using ControlEvents = std::vector<std::pair<ControlId, ControlEvent>>;

}  // namespace orvane::core
