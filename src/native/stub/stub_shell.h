#pragma once
// A window shell without a display, for tests: windows and surfaces that record what the
// editor window asked of them and let the test play the display's part.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/geom.h"
#include "core/pixels.h"
#include "native/present/surface.h"
#include "native/shell/shell.h"

namespace orvane::native::stub {

/// What a stub surface was asked to push.
struct Push {
  /// Empty for a push of the whole surface.
  std::vector<core::PixelRect> rects;
  bool all = false;
};

/// A back buffer in memory that keeps a log of pushes.
class StubSurface : public Surface {
 public:
  struct Log {
    std::vector<Push> pushes;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> words;
    /// Makes the next push fail with this text.
    std::optional<std::string> fail_next;
  };
  explicit StubSurface(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  std::expected<void, std::string> resize(uint32_t width, uint32_t height) override;
  core::Pixels back_buffer() override;
  bool holds_last_frame() const override { return holds_; }
  std::expected<void, std::string> push(std::span<const core::PixelRect> rects) override;
  std::expected<void, std::string> push_all() override;

 private:
  std::expected<void, std::string> record(Push push);
  std::shared_ptr<Log> log_;
  bool holds_ = false;
};

/// One stub window: the handler the editor built and a log of the window's requests.
class StubWindow : public ShellWindow {
 public:
  double scale = 1.0;
  int redraw_requests = 0;
  std::vector<core::Size> resize_requests;
  std::vector<core::CursorShape> cursors;
  std::optional<bool> shown;
  std::optional<double> timer_period;
  bool timer_wakes = true;
  std::shared_ptr<StubSurface::Log> surface = std::make_shared<StubSurface::Log>();
  std::unique_ptr<WindowHandler> handler;
  /// What a paste reads; nothing is an empty clipboard.
  std::optional<std::string> clipboard;
  /// The id the window reports to dialogs; none, as a display-free window has.
  std::optional<uint64_t> id;
  /// Each keyboard-focus change asked for, in order: true took it, false gave it back.
  std::vector<bool> text_focus;

  void request_redraw() override { ++redraw_requests; }
  std::expected<void, std::string> request_resize(core::Size logical) override;
  std::expected<void, std::string> set_scale(double new_scale, core::Size logical) override;
  void set_cursor(core::CursorShape shape) override { cursors.push_back(shape); }
  std::expected<void, std::string> show() override;
  std::expected<void, std::string> hide() override;
  std::optional<uint64_t> native_id() const override { return id; }
  double scale_factor() const override { return scale; }
  std::optional<std::string> clipboard_text() override { return clipboard; }
  std::expected<std::unique_ptr<Surface>, std::string> make_surface() override;
  void start_timer(double period_ms) override { timer_period = period_ms; }
  void set_timer_wakes(bool wakes) override { timer_wakes = wakes; }
  void set_text_focus(bool wanted) override { text_focus.push_back(wanted); }
  /// Draws when a redraw was requested since the last pump.
  void pump() override;

 private:
  int drawn_requests_ = 0;
};

/// Opens stub windows; the last one opened stays reachable for the test.
class StubShell : public WindowShell {
 public:
  double scale = 1.0;
  StubWindow* last = nullptr;

  std::expected<std::unique_ptr<ShellWindow>, std::string> open_child(ParentWindow parent, std::string_view title,
                                                                      core::Size logical,
                                                                      HandlerBuilder builder) override;
};

}  // namespace orvane::native::stub
