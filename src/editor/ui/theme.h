#pragma once
// The editor's colours. Panels, lists, fields and tooltips read them from the thread's
// current theme while they draw; the editor state keeps its own theme, and the view makes
// it current only while it renders, so anything drawn outside a render sees the default.

#include <cstdint>
#include <utility>

#include "core/colour.h"

namespace orvane::editor {

/// One theme colour as products write it: straight 8-bit channels.
struct ThemeColour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  /// The colour for drawing: each channel divided by 255, not premultiplied.
  constexpr core::Rgba rgba() const { return core::Rgba::of(r, g, b, a); }

  friend constexpr bool operator==(ThemeColour, ThemeColour) = default;
};

/// The editor's ten colours, in their stored order, at their default values.
struct Theme {
  /// Background of panels, dialogs and fields.
  ThemeColour panel{24, 24, 27, 255};
  /// Outlines.
  ThemeColour line{220, 220, 220, 90};
  /// Text, chevrons, the close cross when hovered.
  ThemeColour text{237, 237, 237, 255};
  /// Captions, placeholders, secondary chevrons.
  ThemeColour muted{237, 237, 237, 96};
  /// The close cross when not hovered.
  ThemeColour icon{180, 180, 186, 255};
  /// The wash over a hovered button, row or field.
  ThemeColour hover{255, 255, 255, 18};
  /// Primary button, selected row, text selection.
  ThemeColour accent{226, 38, 46, 150};
  /// Kept with the theme; nothing draws with it.
  ThemeColour coral{255, 107, 96, 255};
  /// Scroll-bar track.
  ThemeColour track{255, 255, 255, 14};
  /// Scroll-bar thumb.
  ThemeColour thumb{255, 255, 255, 70};

  friend constexpr bool operator==(const Theme&, const Theme&) = default;
};

/// The calling thread's current theme; the default until a `with` makes another current.
const Theme& current_theme();

/// Makes a theme the thread's current one for as long as it lives, then restores the
/// previous one, however the scope is left.
class ThemeScope {
 public:
  /// Makes `theme` current.
  explicit ThemeScope(const Theme& theme);
  ThemeScope(const ThemeScope&) = delete;
  ThemeScope& operator=(const ThemeScope&) = delete;
  ~ThemeScope();

 private:
  Theme previous_;
};

/// Runs `action` with `theme` as the thread's current theme and returns what it returns.
template <class Action>
decltype(auto) with(const Theme& theme, Action&& action) {
  const ThemeScope scope(theme);
  return std::forward<Action>(action)();
}

}  // namespace orvane::editor
