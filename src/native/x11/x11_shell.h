#pragma once
// The window shell on X11 through XCB: one connection per editor window, a child window
// of the host's window, its events read on the host's main thread whenever the host's
// timer ticks or the waker says the connection has something, never on another thread.

#include <functional>
#include <optional>

#include "native/shell/shell.h"

namespace orvane::native::x11 {

struct X11ShellOptions {
  /// The scale the host set; the display's `Xft.dpi` is used when it set none.
  std::optional<double> scale;
  /// Asks the host to call back on its main thread, where the window is then pumped; safe
  /// to call from any thread. Without it the window only runs from the host's timer.
  std::function<void()> wake;
};

class X11Shell : public WindowShell {
 public:
  explicit X11Shell(X11ShellOptions options) : options_(std::move(options)) {}

  std::expected<std::unique_ptr<ShellWindow>, std::string> open_child(ParentWindow parent, std::string_view title,
                                                                      core::Size logical,
                                                                      HandlerBuilder builder) override;

 private:
  X11ShellOptions options_;
};

/// The display's scale as `Xft.dpi` sets it, or 1 without a display.
double display_scale();

}  // namespace orvane::native::x11
