#pragma once
// The window shell: the platform piece that owns a window on the display, reads its events
// and calls back into one handler. The editor window is written against these small
// interfaces and the platform backends know nothing else of it; the X11 shell is the real
// one and tests drive a stub.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/cursor_shape.h"
#include "core/geom.h"
#include "native/present/surface.h"
#include "native/shell/window_event.h"

namespace orvane::native {

/// What the window shell calls, always on the thread that opened the window.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  /// The window is now `width` x `height` device pixels at `system_scale`.
  virtual void resized(uint32_t width, uint32_t height, double system_scale) = 0;
  /// The shell wants the window's pixels brought up to date (after a redraw request).
  virtual std::expected<void, std::string> draw() = 0;
  /// The window lost what it showed (an expose).
  virtual void damage() = 0;
  /// The window's own repeating timer.
  virtual void on_timer() = 0;
  virtual EventReply on_event(const WindowEvent& event) = 0;
};

/// One open window, as its handler and its owner reach it.
class ShellWindow {
 public:
  virtual ~ShellWindow() = default;
  /// Asks for a draw callback soon.
  virtual void request_redraw() = 0;
  /// Asks for the window to become `logical` units large at its scale.
  virtual std::expected<void, std::string> request_resize(core::Size logical) = 0;
  /// Takes `scale` as the window's pixels per logical unit from now on and asks for the
  /// window to become `logical` units large at it.
  virtual std::expected<void, std::string> set_scale(double scale, core::Size logical) = 0;
  virtual void set_cursor(core::CursorShape shape) = 0;
  virtual std::expected<void, std::string> show() = 0;
  virtual std::expected<void, std::string> hide() = 0;
  /// The window's id on the display (an X11 window id), so dialogs can stay above it;
  /// nothing where the platform has none.
  virtual std::optional<uint64_t> native_id() const { return std::nullopt; }
  /// The display's pixels per logical unit; 1 when it reports none.
  virtual double scale_factor() const = 0;
  /// A presenter surface for this window.
  virtual std::expected<std::unique_ptr<Surface>, std::string> make_surface() = 0;
  /// Starts the repeating timer that calls the handler's `on_timer` every `period_ms`.
  virtual void start_timer(double period_ms) = 0;
  /// Whether the timer wakes the host's main thread every period. A host whose own timer
  /// pumps the window at the same rate needs no second wake-up per frame; without, the
  /// shell still wakes the host once nothing has pumped the window for two periods.
  virtual void set_timer_wakes(bool wakes) = 0;
  /// The clipboard's text for a paste, waiting a short bounded time for its owner; nothing
  /// when the clipboard has no owner, no text or does not answer in time.
  virtual std::optional<std::string> clipboard_text() { return std::nullopt; }
  /// Offers `text` on the clipboard until another program takes the clipboard or the
  /// window closes; false when the window could not take it.
  virtual bool set_clipboard_text(std::string text) {
    (void)text;
    return false;
  }
  /// While `wanted`, the window holds the keyboard focus so typing reaches it wherever the
  /// pointer is; when no longer wanted, the focus goes back to the host's window.
  virtual void set_text_focus(bool wanted) { (void)wanted; }
  /// Reads and handles everything the display sent: events, a due timer, a requested
  /// draw. Hosts call it from their timer and whenever the shell asked to be woken.
  virtual void pump() = 0;
};

/// Builds the handler of a window while the shell creates it, with the window to talk to.
using HandlerBuilder =
    std::function<std::expected<std::unique_ptr<WindowHandler>, std::string>(ShellWindow& window)>;

/// The window's parent as the host handed it: the window API and its native handle.
struct ParentWindow {
  std::string_view api;
  uint64_t handle = 0;
};

/// The platform's window factory.
class WindowShell {
 public:
  virtual ~WindowShell() = default;
  /// Opens a child window of `parent`, `logical` units large at the display's scale, and
  /// builds its handler during creation on this thread.
  virtual std::expected<std::unique_ptr<ShellWindow>, std::string> open_child(ParentWindow parent,
                                                                              std::string_view title,
                                                                              core::Size logical,
                                                                              HandlerBuilder builder) = 0;
};

}  // namespace orvane::native
