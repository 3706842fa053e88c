#pragma once
// The editor in a child window of the host's window. Everything here runs on the host's
// main thread: the shell calls back on the thread that opened the window, and the host's
// GUI calls and timer arrive there too. Every entry point first checks whether the window
// or the editor state is already in use by a call further up the stack (a dialog, a host
// call made from inside a callback) and then defers or skips its work; nothing blocks.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref_cell.h"
#include "core/cursor_shape.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/raster_source.h"
#include "editor/editor_state.h"
#include "editor/view/editor_view.h"
#include "native/present/presenter.h"
#include "native/shell/clock.h"
#include "native/shell/shell.h"
#include "native/translate.h"

namespace orvane::native {

/// How often the window's own timer ticks the editor, in ms.
inline constexpr double WINDOW_TIMER_MS = 16.0;
/// The host's timer drives the editor while its ticks come less than this many ms apart;
/// a slower or silent host timer hands the frames back to the window's own timer.
inline constexpr double HOST_TIMER_LATE_MS = 2.0 * WINDOW_TIMER_MS;

using EditorCell = base::RefCell<editor::EditorState>;

/// What the plug-in asks of its editor window.
struct WindowOptions {
  std::string title;
  /// The faceplate's logical size at zoom 1.
  core::Size base_size;
  float zoom = 1.0f;
  /// Keys 1 to 5 pick a zoom step.
  bool zoom_keys = false;
  /// Keys go to the host unless a panel takes text.
  bool keys_to_host = true;
  /// The clock every tick and event is stamped with; tests play time through it.
  double (*clock)() = clock_ms;
};

/// What has to reach the screen at the next draw.
enum class PresentState : uint8_t {
  Nothing = 0,
  /// The window lost its contents but the back buffer is intact: push it all.
  Exposed = 1,
  /// Convert and push every pixel.
  Full = 2,
};

/// The editor side of one window: the view, its frame and how it reaches the screen.
class Inner {
 public:
  /// `open_window` is the window as the editor state's paste source and file dialogs reach
  /// it; it is cleared when this goes, since the state outlives the window.
  Inner(EditorCell& state, std::unique_ptr<editor::EditorView> view, Presenter presenter, const WindowOptions& options,
        std::shared_ptr<ShellWindow*> open_window);
  Inner(const Inner&) = delete;
  Inner& operator=(const Inner&) = delete;
  /// Ends the view's gestures with the state borrowed, so the host hears them end.
  ~Inner();

  /// Draws for the display's new `system_scale`: a new back buffer, all drawn and pushed.
  /// False, with nothing changed, for a scale at which the editor would not fit a window.
  bool apply_scale(double system_scale);
  /// True when the editor fits a window at `system_scale`.
  bool fits(double system_scale) const;
  /// The display scale the frame is drawn for.
  double system_scale() const { return translator_.system_scale; }
  /// Renders what changed straight into the presenter's back buffer and presents it.
  std::expected<void, std::string> draw();
  /// The host's timer: notes its cadence (telling `window` whether its own timer still has
  /// to wake the host), then runs the view's tick; false when the editor state was in use.
  bool host_tick(ShellWindow& window);
  /// The window's own timer: the view's tick unless the host's timer drives the frames.
  void window_tick(ShellWindow& window);
  /// Hands a translated window event to the view and tells `window` a new pointer shape.
  void handle(ShellWindow& window, const WindowEvent& event);
  /// True when a draw would put something new on screen.
  bool wants_redraw() const;
  /// Takes the keyboard focus while the top panel takes text and gives it back after.
  void follow_text_focus(ShellWindow& window);
  /// The window lost its contents: the next present pushes everything it has.
  void exposed();
  /// The next present converts and pushes every pixel.
  void present_all() { present_state_ = PresentState::Full; }
  PresentState present_state() const { return present_state_; }
  /// Sets the zoom; false when it is the current one.
  bool set_zoom(float zoom);
  float zoom() const { return zoom_; }
  bool zoom_keys() const { return zoom_keys_; }
  bool keys_to_host() const { return keys_to_host_; }
  /// The window's logical size at the current zoom.
  core::Size logical_size() const { return {base_size_.w * zoom_, base_size_.h * zoom_}; }
  editor::EditorView& view() { return *view_; }
  const editor::EditorView& view() const { return *view_; }
  const Presenter& presenter() const { return presenter_; }

 private:
  // The view's periodic work at clock time `now`; false when the editor state was in use.
  bool tick(double now);

  std::unique_ptr<editor::EditorView> view_;
  double (*clock_)();
  // When the host's timer last ticked, and whether it is the clock that drives frames.
  std::optional<double> last_host_tick_;
  bool host_drives_ = false;
  EditorCell* state_;
  Presenter presenter_;
  Translator translator_;
  core::Size base_size_;
  float zoom_;
  bool zoom_keys_;
  bool keys_to_host_;
  PresentState present_state_ = PresentState::Full;
  core::CursorShape cursor_ = core::CursorShape::Arrow;
  // Whether the window holds the keyboard focus for a panel that takes text.
  bool text_focus_ = false;
  std::shared_ptr<ShellWindow*> open_window_;
};

using SharedInner = std::shared_ptr<base::RefCell<Inner>>;

/// The handler the shell owns.
class EditorWindow : public WindowHandler {
 public:
  EditorWindow(ShellWindow& window, SharedInner inner) : window_(&window), inner_(std::move(inner)) {}

  void resized(uint32_t width, uint32_t height, double system_scale) override;
  std::expected<void, std::string> draw() override;
  void damage() override;
  void on_timer() override;
  EventReply on_event(const WindowEvent& event) override;

 private:
  struct Resize {
    uint32_t width;
    uint32_t height;
    double system_scale;
  };
  void redraw_if_needed(const Inner& inner);
  // The reply for a key the zoom keys or the host take; none when it goes to the editor.
  std::optional<EventReply> key_event(Inner& inner, const WindowEvent::KeyChanged& key);
  // Asks the shell for `zoom` when it is a change.
  void request_zoom(Inner& inner, float zoom);

  std::optional<Resize> pending_resize_;
  ShellWindow* window_;
  SharedInner inner_;
  bool pending_draw_ = false;
};

/// Reaches the window from the host's timer without keeping it alive.
struct Ticker {
  ShellWindow* window = nullptr;
  std::weak_ptr<base::RefCell<Inner>> inner;
};

/// The plug-in's handle on its open editor window; dropping it closes the window.
class EmbeddedWindow {
 public:
  EmbeddedWindow(std::unique_ptr<ShellWindow> window, Ticker ticker)
      : window_(std::move(window)), ticker_(std::move(ticker)) {}
  EmbeddedWindow(EmbeddedWindow&&) noexcept = default;
  EmbeddedWindow& operator=(EmbeddedWindow&&) noexcept = default;
  ~EmbeddedWindow();

  void show();
  void hide();
  /// The host's timer: the view's tick, then events and the frame they make, in one pass.
  /// False when the editor was not ticked (closed or in use), so the caller pumps the
  /// editor state itself.
  bool tick();
  /// Resizes the window for `zoom` when it is a change.
  void set_zoom(float zoom);
  /// Shows the editor at `scale` pixels per logical unit from now on, resizing the window
  /// to match. False when the editor would not fit at it, or is busy; nothing changes then.
  bool set_scale(double scale);
  void set_badge(std::optional<std::string> badge);
  /// The zoom the window shows.
  float zoom() const;
  /// The window's shell, for the platform glue that pumps it.
  ShellWindow* shell() const { return window_.get(); }
  /// The window's editor side while the shell keeps it.
  SharedInner inner() const { return ticker_.inner.lock(); }

 private:
  std::unique_ptr<ShellWindow> window_;
  Ticker ticker_;
};

/// Opens the editor of `state` in a child window of `parent`.
std::expected<EmbeddedWindow, std::string> open_embedded(WindowShell& shell, ParentWindow parent,
                                                         const WindowOptions& options, EditorCell& state,
                                                         std::unique_ptr<core::RasterSource> raster);

}  // namespace orvane::native
