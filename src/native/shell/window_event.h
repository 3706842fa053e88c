#pragma once
// What a window shell reports about its window, in the shell's own terms: device pixels,
// native buttons, key names. The translator turns the events the editor cares about into
// toolkit input; everything else only tells the window to keep going.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/input.h"

namespace orvane::native {

/// A pointer button as the window system names it.
struct PointerButton {
  enum class Tag : uint8_t { Left, Right, Middle, Back, Forward, Other };
  Tag tag = Tag::Left;
  /// The native number of an `Other` button.
  uint8_t code = 0;
};

/// One event of the window, positions in device pixels of the window.
struct WindowEvent {
  struct PointerMoved {
    double x = 0.0;
    double y = 0.0;
    core::Modifiers modifiers;
  };
  struct ButtonPressed {
    PointerButton button;
    core::Modifiers modifiers;
  };
  struct ButtonReleased {
    PointerButton button;
    core::Modifiers modifiers;
  };
  /// A wheel turn counted in lines (notched wheels).
  struct WheelLines {
    float dx = 0.0f;
    float dy = 0.0f;
    core::Modifiers modifiers;
  };
  /// A wheel turn counted in device pixels (touchpads).
  struct WheelPixels {
    float dx = 0.0f;
    float dy = 0.0f;
    core::Modifiers modifiers;
  };
  struct PointerEntered {};
  struct PointerLeft {};
  struct FilesDropped {
    double x = 0.0;
    double y = 0.0;
    std::vector<std::string> paths;
  };
  struct FileDragEntered {};
  struct FileDragMoved {};
  struct FileDragLeft {};
  /// A key: `name` is the key's name for named keys ("ArrowLeft", "Shift") and the text it
  /// types for character keys.
  struct KeyChanged {
    std::string name;
    bool pressed = true;
    core::Modifiers modifiers;
  };
  struct FocusGained {};
  struct FocusLost {};

  using Variant = std::variant<PointerMoved, ButtonPressed, ButtonReleased, WheelLines, WheelPixels, PointerEntered,
                               PointerLeft, FilesDropped, FileDragEntered, FileDragMoved, FileDragLeft, KeyChanged,
                               FocusGained, FocusLost>;
  Variant value;
};

/// What the window tells the shell about an event it was handed.
enum class EventReply : uint8_t {
  /// The editor did not take it; a key goes on to the host.
  Ignored,
  Consumed,
  /// A file drag over the window would be accepted as a copy.
  AcceptDrop,
};

}  // namespace orvane::native
