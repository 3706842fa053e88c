#include "native/stub/stub_shell.h"

#include <utility>

namespace orvane::native::stub {

std::expected<void, std::string> StubSurface::resize(uint32_t width, uint32_t height) {
  log_->width = width;
  log_->height = height;
  // The filler has a non-zero top byte, which `back_buffer_word` never yields, so unconverted
  // pixels stand out.
  log_->words.assign(static_cast<size_t>(width) * height, 0xDEAD'BEEFu);
  holds_ = false;
  return {};
}

core::Pixels StubSurface::back_buffer() { return {log_->words.data(), log_->width, log_->height, log_->width}; }

std::expected<void, std::string> StubSurface::record(Push push) {
  // The exchange clears the failure, so it hits one push, which is not logged and leaves `holds_`
  // as it was.
  if (auto failure = std::exchange(log_->fail_next, std::nullopt)) return std::unexpected(std::move(*failure));
  log_->pushes.push_back(std::move(push));
  holds_ = true;
  return {};
}

std::expected<void, std::string> StubSurface::push(std::span<const core::PixelRect> rects) {
  return record({{rects.begin(), rects.end()}, false});
}

std::expected<void, std::string> StubSurface::push_all() { return record({{}, true}); }

std::expected<void, std::string> StubWindow::request_resize(core::Size logical) {
  resize_requests.push_back(logical);
  return {};
}

std::expected<void, std::string> StubWindow::set_scale(double new_scale, core::Size logical) {
  scale = new_scale;
  return request_resize(logical);
}

std::expected<void, std::string> StubWindow::show() {
  shown = true;
  return {};
}

std::expected<void, std::string> StubWindow::hide() {
  shown = false;
  return {};
}

std::expected<std::unique_ptr<Surface>, std::string> StubWindow::make_surface() {
  return std::make_unique<StubSurface>(surface);
}

void StubWindow::pump() {
  if (redraw_requests == drawn_requests_ || !handler) return;
  // Noted before drawing, so a request made inside draw waits for the next pump; three requests
  // before one pump give one draw.
  drawn_requests_ = redraw_requests;
  (void)handler->draw();
}

std::expected<std::unique_ptr<ShellWindow>, std::string> StubShell::open_child(ParentWindow parent, std::string_view,
                                                                               core::Size, HandlerBuilder builder) {
  if (parent.api != "x11") return std::unexpected(std::string("stub windows only have X11 parents"));
  auto window = std::make_unique<StubWindow>();
  window->scale = scale;
  auto handler = builder(*window);
  if (!handler) return std::unexpected(std::move(handler.error()));
  window->handler = std::move(*handler);
  // The caller owns the window, so `last` is valid only while the caller keeps it.
  last = window.get();
  return window;
}

}  // namespace orvane::native::stub
