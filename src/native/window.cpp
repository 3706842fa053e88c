#include "native/window.h"

#include <thread>
#include <utility>

#include "base/fatal.h"
#include "native/dialogs/preset_io.h"
#include "native/shell/window_size.h"
#include "native/shell/zoom.h"

namespace orvane::native {

namespace {

constexpr std::string_view OTHER_THREAD =
    "orvane: the window builder ran on another thread; embedded editors are not supported on this platform yet";
constexpr std::string_view NO_FIT = "orvane: the editor does not fit a window at the display's scale";

// What open_embedded lends the handler builder, and the ticker the builder hands back. The
// editor's objects never leave the thread that opens the window: a builder run anywhere
// else, or after open_embedded returned, finds nothing to build with.
struct Handoff {
  std::thread::id opener;
  EditorCell* state;
  std::unique_ptr<core::RasterSource> raster;
  std::optional<Ticker> ticker;
};

std::optional<float> zoom_for_key(std::string_view name) {
  if (name.empty()) return std::nullopt;
  switch (name.front()) {
    case '1': return ZOOM_STEPS[0];
    case '2': return ZOOM_STEPS[1];
    case '3': return ZOOM_STEPS[2];
    case '4': return ZOOM_STEPS[3];
    case '5': return ZOOM_STEPS[4];
    default: return std::nullopt;
  }
}

// The builder: makes the view, the presenter and the handler from the lent parts.
std::expected<std::unique_ptr<WindowHandler>, std::string> build_window(ShellWindow& window,
                                                                        const WindowOptions& options,
                                                                        Handoff& handoff) {
  if (std::this_thread::get_id() != handoff.opener || !handoff.raster) {
    return std::unexpected(std::string(OTHER_THREAD));
  }
  EditorCell& state = *handoff.state;
  auto surface = window.make_surface();
  if (!surface) return std::unexpected(std::move(surface.error()));
  // Ctrl+V in any field reads this window's clipboard, copies go onto it, and preset files are picked in
  // dialogs above it, for as long as the window is open.
  auto open_window = std::make_shared<ShellWindow*>(&window);
  auto view = [&] {
    auto borrowed = state.borrow_mut("the editor state was in use while its window opened");
    borrowed->set_paste_source(std::make_shared<editor::PasteSource>(
        [open_window]() -> std::optional<std::string> {
          return *open_window != nullptr ? (*open_window)->clipboard_text() : std::nullopt;
        }));
    borrowed->set_copy_sink(std::make_shared<editor::CopySink>([open_window](std::string text) {
      if (*open_window != nullptr) (void)(*open_window)->set_clipboard_text(std::move(text));
    }));
    borrowed->preset().attach_io(desktop_preset_io([open_window]() -> std::optional<uint64_t> {
      return *open_window != nullptr ? (*open_window)->native_id() : std::nullopt;
    }));
    return std::make_unique<editor::EditorView>(*borrowed, std::move(handoff.raster));
  }();
  auto inner = std::make_shared<base::RefCell<Inner>>(std::make_unique<Inner>(
      state, std::move(view), Presenter(std::move(*surface)), options, std::move(open_window)));
  window.start_timer(WINDOW_TIMER_MS);
  {
    auto borrowed = inner->borrow_mut();
    if (!borrowed->apply_scale(window.scale_factor())) return std::unexpected(std::string(NO_FIT));
    if (auto drawn = borrowed->draw(); !drawn) return std::unexpected(std::move(drawn.error()));
  }
  handoff.ticker = Ticker{&window, inner};
  return std::make_unique<EditorWindow>(window, std::move(inner));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Inner

Inner::Inner(EditorCell& state, std::unique_ptr<editor::EditorView> view, Presenter presenter,
             const WindowOptions& options, std::shared_ptr<ShellWindow*> open_window)
    : view_(std::move(view)),
      clock_(options.clock),
      state_(&state),
      presenter_(std::move(presenter)),
      base_size_(options.base_size),
      zoom_(options.zoom),
      zoom_keys_(options.zoom_keys),
      keys_to_host_(options.keys_to_host),
      open_window_(std::move(open_window)) {}

Inner::~Inner() {
  if (open_window_) *open_window_ = nullptr;
  // Closing mid-drag must still end the host's gesture; a state in use (the window closed
  // from inside one of its own callbacks) has nobody left to tell.
  if (auto borrowed = state_->try_borrow_mut()) view_->cancel(**borrowed);
}

bool Inner::apply_scale(double system_scale) {
  // The frame below is allocated from this number, which a host or a display handed us.
  if (!fits(system_scale)) return false;
  translator_.view_scale = zoom_ * system_scale;
  translator_.system_scale = system_scale;
  translator_.last_pointer = {-1.0f, -1.0f};
  view_->set_scale(static_cast<float>(translator_.view_scale));
  const core::PixelSize size = view_->frame_size();
  if (size.width == 0 || size.height == 0) base::fatal("non-empty editor");
  if (presenter_.resize(size.width, size.height)) present_state_ = PresentState::Full;
  return true;
}

bool Inner::fits(double system_scale) const { return scale_fits(base_size_, system_scale); }

std::expected<void, std::string> Inner::draw() {
  auto borrowed = state_->try_borrow_mut();
  if (!borrowed) return {};
  // The frame is drawn into the back buffer itself, which must have its size: a resize the
  // surface refused before is asked for again.
  const core::PixelSize size = view_->frame_size();
  core::Pixels target = presenter_.target();
  if (target.width != size.width || target.height != size.height) {
    if (auto resized = presenter_.resize(size.width, size.height); !resized) {
      return std::unexpected(std::move(resized.error()));
    }
    present_state_ = PresentState::Full;
    target = presenter_.target();
  }
  // Only what changed is redrawn, over the last frame; a buffer without it is drawn whole.
  if (!presenter_.holds_last_frame()) view_->damage_all();
  const auto rects = view_->render(**borrowed, target);
  const bool full = present_state_ == PresentState::Full;
  const bool exposed = present_state_ == PresentState::Exposed;
  auto presented = presenter_.present(rects, full, exposed);
  if (!presented) {
    // What was drawn is in the back buffer but not on screen: the retry pushes it all.
    present_state_ = PresentState::Full;
    return std::unexpected(std::move(presented.error()));
  }
  present_state_ = PresentState::Nothing;
  return {};
}

bool Inner::tick(double now) {
  auto borrowed = state_->try_borrow_mut();
  if (!borrowed) return false;
  view_->tick(**borrowed, now);
  return true;
}

bool Inner::host_tick(ShellWindow& window) {
  const double now = clock_();
  const bool drove = host_drives_;
  host_drives_ = last_host_tick_ && now - *last_host_tick_ < HOST_TIMER_LATE_MS;
  last_host_tick_ = now;
  // A host timer that keeps time makes the window's own wake-ups redundant.
  if (host_drives_ != drove) window.set_timer_wakes(!host_drives_);
  return tick(now);
}

void Inner::window_tick(ShellWindow& window) {
  // One clock makes each frame: this timer only while the host's is not driving them, so
  // a slow host timer never holds back a tooltip, a notice's expiry or a pump.
  const double now = clock_();
  if (host_drives_ && now - *last_host_tick_ < HOST_TIMER_LATE_MS) return;
  if (std::exchange(host_drives_, false)) window.set_timer_wakes(true);
  (void)tick(now);
}

void Inner::handle(ShellWindow& window, const WindowEvent& event) {
  auto input = translator_.translate(event);
  if (!input) return;
  auto state = state_->try_borrow_mut();
  if (!state) return;
  view_->handle(**state, core::RawInput{std::move(*input), clock_()});
  const core::CursorShape cursor = view_->cursor(**state);
  if (cursor != cursor_) {
    cursor_ = cursor;
    window.set_cursor(cursor);
  }
}

bool Inner::wants_redraw() const { return present_state_ == PresentState::Full || view_->has_damage(); }

void Inner::follow_text_focus(ShellWindow& window) {
  // Hosts without a window manager, and some with one, never pass the focus to a plug-in's
  // window: typing into a field would then need the pointer held over the editor. Only a
  // panel that takes text holds the focus, so the host's shortcuts work the rest of the time.
  const bool wanted = view_->takes_text();
  if (wanted == text_focus_) return;
  text_focus_ = wanted;
  window.set_text_focus(wanted);
}

void Inner::exposed() {
  if (present_state_ == PresentState::Nothing) present_state_ = PresentState::Exposed;
}

bool Inner::set_zoom(float zoom) {
  if (zoom == zoom_) return false;
  zoom_ = zoom;
  return true;
}

// ---------------------------------------------------------------------------------------
// EditorWindow

void EditorWindow::redraw_if_needed(const Inner& inner) {
  if (inner.wants_redraw()) window_->request_redraw();
}

void EditorWindow::resized(uint32_t width, uint32_t height, double system_scale) {
  auto inner = inner_->try_borrow_mut();
  if (!inner) {
    pending_resize_ = Resize{width, height, system_scale};
    return;
  }
  (void)(*inner)->apply_scale(system_scale);
  redraw_if_needed(**inner);
}

std::expected<void, std::string> EditorWindow::draw() {
  auto inner = inner_->try_borrow_mut();
  if (!inner) {
    pending_draw_ = true;
    return {};
  }
  return (*inner)->draw();
}

void EditorWindow::damage() {
  // An expose while busy is still remembered by the redraw the busy caller asks for.
  if (auto inner = inner_->try_borrow_mut()) (*inner)->exposed();
}

void EditorWindow::on_timer() {
  auto inner = inner_->try_borrow_mut();
  if (!inner) return;
  Inner& in = **inner;
  if (auto resize = std::exchange(pending_resize_, std::nullopt)) (void)in.apply_scale(resize->system_scale);
  if (std::exchange(pending_draw_, false)) in.present_all();
  in.window_tick(*window_);
  in.follow_text_focus(*window_);
  redraw_if_needed(in);
}

void EditorWindow::request_zoom(Inner& inner, float zoom) {
  if (inner.set_zoom(zoom)) (void)window_->request_resize(inner.logical_size());
}

std::optional<EventReply> EditorWindow::key_event(Inner& inner, const WindowEvent::KeyChanged& key) {
  const bool panel_open = inner.view().panel_count() > 0;
  if (inner.zoom_keys() && key.pressed && !panel_open) {
    if (const auto zoom = zoom_for_key(key.name)) {
      request_zoom(inner, *zoom);
      return EventReply::Consumed;
    }
  }
  // The host keeps its shortcuts (space for transport, say) while the faceplate alone is
  // showing. An open panel is modal and lives on keys: Escape closes it, arrows walk a
  // menu, Enter confirms, fields take text.
  if (inner.keys_to_host() && !panel_open) return EventReply::Ignored;
  return std::nullopt;
}

EventReply EditorWindow::on_event(const WindowEvent& event) {
  auto borrowed = inner_->try_borrow_mut();
  if (!borrowed) return EventReply::Ignored;
  Inner& inner = **borrowed;
  if (const auto* key = std::get_if<WindowEvent::KeyChanged>(&event.value)) {
    if (const auto settled = key_event(inner, *key)) return *settled;
  }
  inner.handle(*window_, event);
  inner.follow_text_focus(*window_);
  redraw_if_needed(inner);
  const bool drag = std::holds_alternative<WindowEvent::FileDragEntered>(event.value) ||
                    std::holds_alternative<WindowEvent::FileDragMoved>(event.value);
  return drag ? EventReply::AcceptDrop : EventReply::Consumed;
}

// ---------------------------------------------------------------------------------------
// EmbeddedWindow

EmbeddedWindow::~EmbeddedWindow() {
  ticker_ = {};
  window_.reset();
}

void EmbeddedWindow::show() {
  if (window_) (void)window_->show();
}

void EmbeddedWindow::hide() {
  if (window_) (void)window_->hide();
}

bool EmbeddedWindow::tick() {
  if (!window_) return false;
  bool ticked = false;
  if (const auto shared = ticker_.inner.lock()) {
    if (auto inner = shared->try_borrow_mut()) {
      ticked = (*inner)->host_tick(*window_);
      (*inner)->follow_text_focus(*window_);
      if ((*inner)->wants_redraw()) window_->request_redraw();
    }
  }
  // The tick's changes are drawn by this pump, so what the host set before this tick is on
  // the frame it presents. The display is read here as well as on the shell's own
  // wake-ups, so a host whose main loop only runs its timers still delivers input.
  window_->pump();
  return ticked;
}

void EmbeddedWindow::set_zoom(float zoom) {
  const auto shared = ticker_.inner.lock();
  if (!window_ || !shared) return;
  auto inner = shared->try_borrow_mut();
  if (!inner || !(*inner)->set_zoom(zoom)) return;
  (void)window_->request_resize((*inner)->logical_size());
  window_->request_redraw();
}

bool EmbeddedWindow::set_scale(double scale) {
  const auto shared = ticker_.inner.lock();
  if (!window_ || !shared) return false;
  auto inner = shared->try_borrow_mut();
  if (!inner || !(*inner)->fits(scale)) return false;
  if (scale == (*inner)->system_scale()) return true;
  (void)window_->set_scale(scale, (*inner)->logical_size());
  // At once, not when the display reports the resize: a size that rounds to the same
  // pixels is never reported, and the frame must follow the scale all the same.
  (void)(*inner)->apply_scale(scale);
  window_->request_redraw();
  return true;
}

void EmbeddedWindow::set_badge(std::optional<std::string> badge) {
  const auto shared = ticker_.inner.lock();
  if (!window_ || !shared) return;
  auto inner = shared->try_borrow_mut();
  if (!inner) return;
  editor::EditorView& view = (*inner)->view();
  view.set_badge(std::move(badge));
  if (view.has_damage()) window_->request_redraw();
}

float EmbeddedWindow::zoom() const {
  const auto shared = ticker_.inner.lock();
  if (!shared) return 0.0f;
  auto inner = shared->try_borrow();
  return inner ? (*inner)->zoom() : 0.0f;
}

// ---------------------------------------------------------------------------------------

std::expected<EmbeddedWindow, std::string> open_embedded(WindowShell& shell, ParentWindow parent,
                                                         const WindowOptions& options, EditorCell& state,
                                                         std::unique_ptr<core::RasterSource> raster) {
  auto handoff = std::make_shared<Handoff>(Handoff{std::this_thread::get_id(), &state, std::move(raster), {}});
  const core::Size logical{options.base_size.w * options.zoom, options.base_size.h * options.zoom};
  // The shell may keep the builder; it keeps the hand-off alive, never the options.
  auto window = shell.open_child(parent, options.title, logical, [handoff, options](ShellWindow& w) {
    return build_window(w, options, *handoff);
  });
  // A builder that runs after this point finds no raster and refuses.
  handoff->raster.reset();
  if (!window) return std::unexpected(std::move(window.error()));
  if (!handoff->ticker) return std::unexpected(std::string(OTHER_THREAD));
  return EmbeddedWindow(std::move(*window), *std::exchange(handoff->ticker, std::nullopt));
}

}  // namespace orvane::native
