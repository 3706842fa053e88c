#pragma once
// Window-shell events to toolkit input: device pixels become logical units, native
// buttons and modifiers become the toolkit's, and a button or wheel takes the position of
// the last pointer move, because X11 reports them where the pointer was when it sent them
// and the editor must see them where it last saw the pointer.

#include <optional>

#include "core/geom.h"
#include "core/input.h"
#include "native/shell/window_event.h"

namespace orvane::native {

/// Lines of wheel travel per device pixel of a touchpad scroll, at system scale 1.
inline constexpr float WHEEL_PIXELS_PER_LINE = 16.0f;

class Translator {
 public:
  /// Pixels per logical unit in the window (zoom times the system scale).
  double view_scale = 1.0;
  /// The display's own scale.
  double system_scale = 1.0;
  /// The last pointer position in logical units; (-1, -1) until the pointer moved.
  core::Point last_pointer{-1.0f, -1.0f};

  /// The toolkit input for `event`, when the editor has a use for it.
  std::optional<core::RawKind> translate(const WindowEvent& event);

  /// `device` pixels of the window in logical units.
  core::Point logical(double x, double y) const;
};

}  // namespace orvane::native
