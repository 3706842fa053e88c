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
#include "native/shell.h"
#include "native/translate.h"

namespace orvane::native {

/// How often the window's own timer ticks the editor, in ms.
inline constexpr double WINDOW_TIMER_MS = 16.0;
/// The editor ticks at most once in this many ms, however many timers fire.
inline constexpr double TICK_THROTTLE_MS = 8.0;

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
};

/// What has to reach the screen at the next draw.
enum class PresentState : uint8_t {
  nothing = 0,
  /// The window lost its contents but the back buffer is intact: push it all.
  exposed = 1,
  /// Convert and push every pixel.
  full = 2,
};

/// The editor side of one window: the view, its frame and how it reaches the screen.
struct Inner {
  Inner(EditorCell& state, std::unique_ptr<editor::EditorView> view, Presenter presenter, const WindowOptions& options);
  Inner(const Inner&) = delete;
  Inner& operator=(const Inner&) = delete;
  /// Ends the view's gestures with the state borrowed, so the host hears them end.
  ~Inner();

  std::unique_ptr<editor::EditorView> view;
  bool ticked = false;
  double last_tick = 0.0;
  core::Image frame;
  EditorCell* state;
  Presenter presenter;
  Translator translator;
  core::Size base_size;
  float zoom;
  bool zoom_keys;
  bool keys_to_host;
  PresentState present_state = PresentState::full;
  core::CursorShape cursor = core::CursorShape::arrow;
  /// The window as the editor state's paste source and file dialogs reach it: the clipboard
  /// to read and the dialogs' parent. Cleared when the window goes, since the state
  /// outlives it.
  std::shared_ptr<ShellWindow*> open_window;

  /// Draws for the display's new `system_scale`: a new frame and back buffer, all pushed.
  void apply_scale(double system_scale);
  /// Renders what changed and presents it.
  std::expected<void, std::string> draw();
  /// The view's periodic work, at most once per `TICK_THROTTLE_MS`.
  void tick();
  /// True when a draw would put something new on screen.
  bool wants_redraw() const;
  /// The window's logical size at the current zoom.
  core::Size logical_size() const { return {base_size.w * zoom, base_size.h * zoom}; }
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
  /// The host's timer: events, the view's tick and a redraw request when one is due.
  void tick();
  /// Resizes the window for `zoom` when it is a change.
  void set_zoom(float zoom);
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
