#pragma once
// The toolkit's raw input: what a native window reports, already in logical units and
// stamped with the editor clock. The gesture recogniser turns it into per-control events.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/geom.h"

namespace orvane::core {

/// Modifier keys held during an event; `command` mirrors control on Linux.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool control = false;
  bool command = false;

  friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

/// A pointer button; buttons beyond the first three keep their native code.
struct Button {
  enum class Tag : uint8_t { Left, Right, Middle, Other };
  Tag tag = Tag::Left;
  /// The native code of an `Other` button; 0 for the named ones.
  uint8_t code = 0;

  static constexpr Button left() { return {Tag::Left, 0}; }
  static constexpr Button right() { return {Tag::Right, 0}; }
  static constexpr Button middle() { return {Tag::Middle, 0}; }
  static constexpr Button other(uint8_t code) { return {Tag::Other, code}; }

  /// Named buttons compare by name, other buttons also by code.
  friend constexpr bool operator==(Button a, Button b) {
    return a.tag == b.tag && (a.tag != Tag::Other || a.code == b.code);
  }
};

/// A key: a character, or one of the named editing and navigation keys.
struct Key {
  enum class Tag : uint8_t {
    Character,
    Enter,
    Escape,
    Backspace,
    Delete,
    Tab,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Home,
    End,
    PageUp,
    PageDown,
    Other,
  };
  Tag tag = Tag::Other;
  /// The Unicode scalar value of a `Character` key; 0 otherwise.
  char32_t character = 0;

  /// A key producing the character `c`.
  static constexpr Key of_char(char32_t c) { return {Tag::Character, c}; }
  /// A named key; `Character` needs `of_char`.
  static constexpr Key named(Tag tag) { return {tag, 0}; }

  /// Maps a key name or a single character to a key; modifier keys give none.
  static std::optional<Key> from_name(std::string_view name);

  friend constexpr bool operator==(Key a, Key b) {
    return a.tag == b.tag && (a.tag != Tag::Character || a.character == b.character);
  }
};

/// Data dropped onto the surface.
struct DropPayload {
  /// File paths, as the native window reports them.
  struct Files {
    std::vector<std::string> paths;
    friend bool operator==(const Files&, const Files&) = default;
  };
  /// Other 32-bit items; native windows never produce these.
  struct Items {
    std::vector<uint32_t> items;
    friend bool operator==(const Items&, const Items&) = default;
  };

  std::variant<Files, Items> value;

  friend bool operator==(const DropPayload&, const DropPayload&) = default;
};

/// What happened, with its payload; positions are logical.
struct RawKind {
  /// Something was dropped at `position`.
  struct Drop {
    DropPayload payload;
    Point position;
    friend bool operator==(const Drop&, const Drop&) = default;
  };
  /// A pointer button went down.
  struct Down {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Down&, const Down&) = default;
  };
  /// A pointer button came up.
  struct Up {
    Modifiers modifiers;
    Point position;
    Button button;
    friend constexpr bool operator==(const Up&, const Up&) = default;
  };
  /// The pointer moved.
  struct Move {
    Modifiers modifiers;
    Point position;
    friend constexpr bool operator==(const Move&, const Move&) = default;
  };
  /// The pointer left the surface.
  struct Leave {
    friend constexpr bool operator==(const Leave&, const Leave&) = default;
  };
  /// The wheel turned by `delta` lines.
  struct Wheel {
    Modifiers modifiers;
    Point position;
    Delta delta;
    friend constexpr bool operator==(const Wheel&, const Wheel&) = default;
  };
  /// A key went down (`pressed`) or up.
  struct Key {
    core::Key key;
    Modifiers modifiers;
    bool pressed = true;
    friend constexpr bool operator==(const Key&, const Key&) = default;
  };
  /// The window lost keyboard focus.
  struct FocusLost {
    friend constexpr bool operator==(const FocusLost&, const FocusLost&) = default;
  };

  using Variant = std::variant<Drop, Down, Up, Move, Leave, Wheel, Key, FocusLost>;
  Variant value;

  /// Wraps any one of the alternatives.
  template <typename T>
    requires std::is_constructible_v<Variant, T&&>
  RawKind(T&& alternative) : value(std::forward<T>(alternative)) {}

  friend bool operator==(const RawKind&, const RawKind&) = default;
};

/// One raw event with its time in milliseconds on the editor clock.
struct RawInput {
  RawKind kind;
  double time = 0.0;
};

}  // namespace orvane::core
