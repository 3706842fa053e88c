#include "lv2/ui.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lv2/features.h"
#include "native/shell/window_size.h"
#include "native/shell/zoom.h"
#include "native/x11/x11_shell.h"
#include "shell/editor_parts.h"

namespace orvane::lv2 {
std::expected<std::unique_ptr<Ui>, std::string> Ui::create(const shell::OrvanePlugin& product,
                                                           LV2UI_Write_Function write, LV2UI_Controller controller,
                                                           const LV2_Feature* const* features) {
  const void* parent = find_feature(features, LV2_UI__parent);
  if (parent == nullptr) return std::unexpected("the host offers no ui:parent window");
  if (write == nullptr) return std::unexpected("the host offers no way to write ports");
  auto parts = shell::build_editor(product);
  std::unique_ptr<Ui> ui(new Ui(product, write, controller, std::move(parts.editor), std::move(parts.link)));
  ui->touch_ = static_cast<const LV2UI_Touch*>(find_feature(features, LV2_UI__touch));
  const auto* host_resize = static_cast<const LV2UI_Resize*>(find_feature(features, LV2_UI__resize));
  if (auto opened = ui->open(reinterpret_cast<uintptr_t>(parent), host_resize); !opened) {
    return std::unexpected(opened.error());
  }
  return ui;
}

Ui::Ui(const shell::OrvanePlugin& product, LV2UI_Write_Function write, LV2UI_Controller controller,
       std::unique_ptr<editor::EditorState> editor, shell::Link link)
    : product_(product),
      write_(write),
      controller_(controller),
      base_size_(editor->layout().size),
      editor_(std::move(editor)),
      link_(std::move(link)) {}

Ui::~Ui() {
  window_.reset();
  // The window's last gestures end here; the host hears them before the editor goes.
  link_.ui_to_host(*this, nullptr);
}

std::expected<void, std::string> Ui::open(uint64_t parent, const LV2UI_Resize* host_resize) {
  const auto& ui = product_.ui();
  // The host calls idle often enough to drive the editor; nothing needs waking.
  native::x11::X11Shell shell({.scale = native::x11::display_scale(), .wake = [] {}});
  native::WindowOptions options{std::string(ui.name), base_size_, 1.0f, false, true};
  auto window = native::open_embedded(shell, {"x11", parent}, options, editor_, ui.raster());
  if (!window) return std::unexpected("could not open the editor: " + window.error());
  window_.emplace(std::move(*window));
  window_->shell()->set_timer_wakes(false);
  window_->show();
  if (host_resize != nullptr && host_resize->ui_resize != nullptr) {
    const double scale = window_->shell()->scale_factor();
    host_resize->ui_resize(host_resize->handle, static_cast<int>(native::window_pixels(base_size_.w, scale)),
                           static_cast<int>(native::window_pixels(base_size_.h, scale)));
  }
  return {};
}

LV2UI_Widget Ui::widget() const {
  const auto id = window_ && window_->shell() ? window_->shell()->native_id() : std::nullopt;
  return reinterpret_cast<LV2UI_Widget>(static_cast<uintptr_t>(id.value_or(0)));
}

void Ui::port_event(uint32_t port, uint32_t size, uint32_t format, const void* buffer) noexcept {
  const auto table = product_.ui().params;
  if (format != 0 || size != sizeof(float) || buffer == nullptr || port >= table.size()) return;
  float value;
  std::memcpy(&value, buffer, sizeof value);
  if (!std::isfinite(value)) return;
  // While the user holds a control the host echoes the values it was sent, late; taking
  // them back would pull the control away from the pointer.
  if (link_.gesture_open(port)) return;
  link_.end().publish_host(port, table[port].clamp(value));
}

int Ui::idle() noexcept {
  try {
    if (auto state = editor_.try_borrow_mut()) (*state)->pump();
    if (window_) {
      if (auto* shell = window_->shell()) shell->pump();
      window_->tick();
    }
    if (auto state = editor_.try_borrow_mut()) (void)(*state)->take_flush_wanted();
    link_.ui_to_host(*this, nullptr);
  } catch (...) {
    return 1;
  }
  return 0;
}

int Ui::resize(int width, int height) noexcept {
  if (!window_ || width <= 0 || height <= 0) return 1;
  const double scale = window_->shell() != nullptr ? window_->shell()->scale_factor() : 1.0;
  window_->set_zoom(native::zoom_for_size(base_size_.w, base_size_.h, width / scale, height / scale));
  return 0;
}

void Ui::value(uint32_t index, float value) noexcept { write_(controller_, index, sizeof(float), 0, &value); }

void Ui::gesture(uint32_t index, bool begin) noexcept {
  if (touch_ != nullptr && touch_->touch != nullptr) touch_->touch(touch_->handle, index, begin);
}

}  // namespace orvane::lv2
