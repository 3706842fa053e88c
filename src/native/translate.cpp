/*
 * Turns one shell event into at most one toolkit input by visiting the event's variant. Pointer
 * moves store their logical position in last_pointer, and later button and wheel events reuse it,
 * so events must be translated in arrival order. An empty result means the event carries no input
 * for the editor.
 */
#include "native/translate.h"

#include <type_traits>
#include <utility>

namespace orvane::native {

namespace {

// Back and Forward become numbered buttons 3 and 4, while Other keeps its native code, so code 9
// gives other(9).
core::Button toolkit_button(PointerButton button) {
  using Tag = PointerButton::Tag;
  switch (button.tag) {
    case Tag::Left: return core::Button::left();
    case Tag::Right: return core::Button::right();
    case Tag::Middle: return core::Button::middle();
    case Tag::Back: return core::Button::other(3);
    case Tag::Forward: return core::Button::other(4);
    case Tag::Other: break;
  }
  return core::Button::other(button.code);
}

}  // namespace

// Divides in double before narrowing to float; view_scale must not be zero. At view_scale 3,
// device pixel 300 becomes 100.
core::Point Translator::logical(double x, double y) const {
  return {static_cast<float>(x / view_scale), static_cast<float>(y / view_scale)};
}

std::optional<core::RawKind> Translator::translate(const WindowEvent& event) {
  using E = WindowEvent;
  return std::visit(
      [this](const auto& e) -> std::optional<core::RawKind> {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, E::PointerMoved>) {
          last_pointer = logical(e.x, e.y);
          return core::RawKind::Move{e.modifiers, last_pointer};
        } else if constexpr (std::is_same_v<T, E::ButtonPressed>) {
          return core::RawKind::Down{e.modifiers, last_pointer, toolkit_button(e.button)};
        } else if constexpr (std::is_same_v<T, E::ButtonReleased>) {
          return core::RawKind::Up{e.modifiers, last_pointer, toolkit_button(e.button)};
        } else if constexpr (std::is_same_v<T, E::WheelLines>) {
          return core::RawKind::Wheel{e.modifiers, last_pointer, {e.dx, e.dy}};
        } else if constexpr (std::is_same_v<T, E::WheelPixels>) {
          // Scaling by system_scale alone keeps scroll speed independent of zoom: at scale 2 a
          // line is 32 pixels, so dy 64 scrolls 2 lines.
          const auto per_line = static_cast<float>(WHEEL_PIXELS_PER_LINE * system_scale);
          return core::RawKind::Wheel{e.modifiers, last_pointer, {e.dx / per_line, e.dy / per_line}};
        } else if constexpr (std::is_same_v<T, E::PointerLeft>) {
          return core::RawKind::Leave{};
        } else if constexpr (std::is_same_v<T, E::FilesDropped>) {
          if (e.paths.empty()) return std::nullopt;
          // A drop carries its own position and leaves last_pointer untouched.
          return core::RawKind::Drop{{core::DropPayload::Files{e.paths}}, logical(e.x, e.y)};
        } else if constexpr (std::is_same_v<T, E::KeyChanged>) {
          const auto key = core::Key::from_name(e.name);
          if (!key) return std::nullopt;  // a modifier key on its own
          return core::RawKind::Key{*key, e.modifiers, e.pressed};
        } else if constexpr (std::is_same_v<T, E::FocusLost>) {
          return core::RawKind::FocusLost{};
        } else {
          // A new event type without a branch lands here and is dropped without a compile error.
          return std::nullopt;
        }
      },
      event.value);
}

}  // namespace orvane::native
