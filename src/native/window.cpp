#include "native/window.h"

#include <any>
#include <chrono>
#include <utility>

#include "base/fatal.h"
#include "native/dialogs/preset_io.h"
#include "native/menu_queue.h"
#include "native/zoom.h"

namespace orvane::native {

namespace {

// The parts open_embedded hands to the handler builder, and the ticker the builder hands
// back. A shell may run the builder on another thread, where these slots are empty; the
// editor's objects must never leave the main thread, so that is refused.
struct Handoff {
  EditorCell* state;
  std::unique_ptr<core::RasterSource> raster;
};
thread_local std::any HANDOFF;
thread_local std::optional<Ticker> TICKER;

constexpr std::string_view OTHER_THREAD =
    "orvane: the window builder ran on another thread; embedded editors are not supported on this platform yet";
constexpr std::string_view HANDOFF_MISMATCH = "orvane: window handoff type mismatch";

// Clears the slots however open_embedded leaves, so a failed open never leaks the editor's
// parts into the next one.
struct SlotsCleared {
  ~SlotsCleared() {
    HANDOFF.reset();
    TICKER.reset();
  }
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

// The builder: takes the handed-off parts and makes the view, the presenter and the handler.
std::expected<std::unique_ptr<WindowHandler>, std::string> build_window(ShellWindow& window,
                                                                        const WindowOptions& options) {
  if (!HANDOFF.has_value()) return std::unexpected(std::string(OTHER_THREAD));
  auto* slot = std::any_cast<std::shared_ptr<Handoff>>(&HANDOFF);
  if (slot == nullptr) return std::unexpected(std::string(HANDOFF_MISMATCH));
  const std::shared_ptr<Handoff> handoff = *slot;
  EditorCell& state = *handoff->state;
  std::unique_ptr<core::RasterSource> raster = std::move(handoff->raster);
  HANDOFF.reset();

  auto surface = window.make_surface();
  if (!surface) return std::unexpected(std::move(surface.error()));
  // Ctrl+V in any field reads this window's clipboard, and preset files are picked in
  // dialogs above it, for as long as the window is open.
  auto open_window = std::make_shared<ShellWindow*>(&window);
  auto view = [&] {
    auto borrowed = state.borrow_mut("the editor state was in use while its window opened");
    borrowed->paste_source = std::make_shared<editor::PasteSource>(
        [open_window]() -> std::optional<std::string> {
          return *open_window != nullptr ? (*open_window)->clipboard_text() : std::nullopt;
        });
    borrowed->set_preset_io(desktop_preset_io([open_window]() -> std::optional<uint64_t> {
      return *open_window != nullptr ? (*open_window)->native_id() : std::nullopt;
    }));
    return std::make_unique<editor::EditorView>(*borrowed, std::move(raster));
  }();
  auto inner = std::make_shared<base::RefCell<Inner>>(
      std::make_unique<Inner>(state, std::move(view), Presenter(std::move(*surface)), options));
  inner->borrow_mut()->open_window = std::move(open_window);
  window.start_timer(WINDOW_TIMER_MS);
  {
    auto borrowed = inner->borrow_mut();
    borrowed->apply_scale(window.scale_factor());
    if (auto drawn = borrowed->draw(); !drawn) return std::unexpected(std::move(drawn.error()));
  }
  TICKER = Ticker{&window, inner};
  return std::make_unique<EditorWindow>(window, std::move(inner));
}

}  // namespace

double clock_ms() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point ORIGIN = Clock::now();
  return std::chrono::duration<double, std::milli>(Clock::now() - ORIGIN).count();
}

// ---------------------------------------------------------------------------------------
// Inner

Inner::Inner(EditorCell& state, std::unique_ptr<editor::EditorView> view, Presenter presenter,
             const WindowOptions& options)
    : view(std::move(view)),
      state(&state),
      presenter(std::move(presenter)),
      base_size(options.base_size),
      zoom(options.zoom),
      zoom_keys(options.zoom_keys),
      keys_to_host(options.keys_to_host) {}

Inner::~Inner() {
  if (open_window) *open_window = nullptr;
  // Closing mid-drag must still end the host's gesture; a state in use (the window closed
  // from inside one of its own callbacks) has nobody left to tell.
  if (auto borrowed = state->try_borrow_mut()) view->cancel(**borrowed);
}

void Inner::apply_scale(double system_scale) {
  translator.view_scale = zoom * system_scale;
  translator.system_scale = system_scale;
  translator.last_pointer = {-1.0f, -1.0f};
  view->set_scale(static_cast<float>(translator.view_scale));
  const core::PixelSize size = view->frame_size();
  if (size.width == 0 || size.height == 0) base::fatal("non-empty editor");
  frame.resize(size.width, size.height);
  if (presenter.resize(size.width, size.height)) present_state = PresentState::full;
}

std::expected<void, std::string> Inner::draw() {
  auto borrowed = state->try_borrow_mut();
  if (!borrowed) return {};
  const auto rects = view->render(**borrowed, frame.pixels());
  const bool full = present_state == PresentState::full;
  const bool exposed = present_state == PresentState::exposed;
  auto presented = presenter.present(frame.pixels(), rects, full, exposed);
  if (!presented) return std::unexpected(std::move(presented.error()));
  present_state = PresentState::nothing;
  return {};
}

void Inner::tick() {
  const double now = clock_ms();
  if (ticked && now - last_tick < TICK_THROTTLE_MS) return;
  ticked = true;
  last_tick = now;
  if (auto borrowed = state->try_borrow_mut()) view->tick(**borrowed, now);
}

bool Inner::wants_redraw() const { return present_state == PresentState::full || view->has_damage(); }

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
  (*inner)->apply_scale(system_scale);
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
  auto inner = inner_->try_borrow_mut();
  // An expose while busy is still remembered by the redraw the busy caller asks for.
  if (inner && (*inner)->present_state == PresentState::nothing) (*inner)->present_state = PresentState::exposed;
}

void EditorWindow::on_timer() {
  auto inner = inner_->try_borrow_mut();
  if (!inner) return;
  Inner& in = **inner;
  if (auto resize = std::exchange(pending_resize_, std::nullopt)) in.apply_scale(resize->system_scale);
  if (std::exchange(pending_draw_, false)) in.present_state = PresentState::full;
  for (const bool redo : take_menu_requests()) {
    auto state = in.state->try_borrow_mut();
    if (!state) continue;
    redo ? (void)(*state)->redo() : (void)(*state)->undo();
  }
  in.tick();
  redraw_if_needed(in);
}

void EditorWindow::request_zoom(Inner& inner, float zoom) {
  if (zoom == inner.zoom) return;
  inner.zoom = zoom;
  (void)window_->request_resize(inner.logical_size());
}

std::optional<EventReply> EditorWindow::key_event(Inner& inner, const WindowEvent::KeyChanged& key) {
  const bool panel_open = inner.view->panel_count() > 0;
  if (inner.zoom_keys && key.pressed && !panel_open) {
    if (const auto zoom = zoom_for_key(key.name)) {
      request_zoom(inner, *zoom);
      return EventReply::consumed;
    }
  }
  // The host keeps its shortcuts (space for transport, say) while the faceplate alone is
  // showing. An open panel is modal and lives on keys: Escape closes it, arrows walk a
  // menu, Enter confirms, fields take text.
  if (inner.keys_to_host && !panel_open) return EventReply::ignored;
  return std::nullopt;
}

EventReply EditorWindow::on_event(const WindowEvent& event) {
  auto borrowed = inner_->try_borrow_mut();
  if (!borrowed) return EventReply::ignored;
  Inner& inner = **borrowed;
  if (const auto* key = std::get_if<WindowEvent::KeyChanged>(&event.value)) {
    if (const auto settled = key_event(inner, *key)) return *settled;
  }
  if (auto input = inner.translator.translate(event)) {
    if (auto state = inner.state->try_borrow_mut()) {
      inner.view->handle(**state, core::RawInput{std::move(*input), clock_ms()});
      const core::CursorShape cursor = inner.view->cursor(**state);
      if (cursor != inner.cursor) {
        inner.cursor = cursor;
        window_->set_cursor(cursor);
      }
    }
  }
  redraw_if_needed(inner);
  const bool drag = std::holds_alternative<WindowEvent::FileDragEntered>(event.value) ||
                    std::holds_alternative<WindowEvent::FileDragMoved>(event.value);
  return drag ? EventReply::accept_drop : EventReply::consumed;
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

void EmbeddedWindow::tick() {
  if (!window_) return;
  // The display is read here as well as on the shell's own wake-ups, so a host whose
  // main loop only runs its timers still delivers input.
  window_->pump();
  const auto shared = ticker_.inner.lock();
  if (!shared) return;
  auto inner = shared->try_borrow_mut();
  if (!inner) return;
  (*inner)->tick();
  if ((*inner)->wants_redraw()) window_->request_redraw();
}

void EmbeddedWindow::set_zoom(float zoom) {
  const auto shared = ticker_.inner.lock();
  if (!window_ || !shared) return;
  auto inner = shared->try_borrow_mut();
  if (!inner || (*inner)->zoom == zoom) return;
  (*inner)->zoom = zoom;
  (void)window_->request_resize((*inner)->logical_size());
  window_->request_redraw();
}

void EmbeddedWindow::set_badge(std::optional<std::string> badge) {
  const auto shared = ticker_.inner.lock();
  if (!window_ || !shared) return;
  auto inner = shared->try_borrow_mut();
  if (!inner) return;
  (*inner)->view->set_badge(std::move(badge));
  if ((*inner)->view->has_damage()) window_->request_redraw();
}

float EmbeddedWindow::zoom() const {
  const auto shared = ticker_.inner.lock();
  if (!shared) return 0.0f;
  auto inner = shared->try_borrow();
  return inner ? (*inner)->zoom : 0.0f;
}

// ---------------------------------------------------------------------------------------

std::expected<EmbeddedWindow, std::string> open_embedded(WindowShell& shell, ParentWindow parent,
                                                         const WindowOptions& options, EditorCell& state,
                                                         std::unique_ptr<core::RasterSource> raster) {
  const SlotsCleared cleared;
  HANDOFF = std::make_shared<Handoff>(Handoff{&state, std::move(raster)});
  const core::Size logical{options.base_size.w * options.zoom, options.base_size.h * options.zoom};
  auto window = shell.open_child(parent, options.title, logical,
                                 [&options](ShellWindow& w) { return build_window(w, options); });
  if (!window) return std::unexpected(std::move(window.error()));
  if (!TICKER) return std::unexpected(std::string(OTHER_THREAD));
  return EmbeddedWindow(std::move(*window), *std::exchange(TICKER, std::nullopt));
}

}  // namespace orvane::native
