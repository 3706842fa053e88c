#include "lv2/ui.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bridge/native.h"
#include "native/window_size.h"
#include "native/x11/x11_shell.h"
#include "native/zoom.h"

namespace orvane::lv2 {
namespace {

constexpr size_t RING_CAPACITY = 1024;

const void* feature(const LV2_Feature* const* features, const char* uri) {
  for (auto f = features; f != nullptr && *f != nullptr; ++f) {
    if (std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  }
  return nullptr;
}

}  // namespace

std::expected<std::unique_ptr<Ui>, std::string> Ui::create(const shell::OrvanePlugin& product,
                                                           LV2UI_Write_Function write, LV2UI_Controller controller,
                                                           const LV2_Feature* const* features) {
  const void* parent = feature(features, LV2_UI__parent);
  if (parent == nullptr) return std::unexpected("the host offers no ui:parent window");
  if (write == nullptr) return std::unexpected("the host offers no way to write ports");
  const auto table = product.ui().params;
  std::vector<float> defaults;
  for (const auto& p : table) defaults.push_back(p.default_value);
  auto [ui_end, engine_end] = bridge::bridge_with_frame(defaults, RING_CAPACITY, 0);
  auto editor = product.ui().state(std::make_unique<bridge::UiLink>(std::move(ui_end)));
  editor->preset.app_version = model::AppVersion{std::string(product.ui().name), std::string(product.ui().version)};
  if (auto store = product.preset_store()) editor->set_presets(std::move(store), {});
  std::unique_ptr<Ui> ui(new Ui(product, write, controller, std::move(editor), shell::Link(std::move(engine_end))));
  ui->touch_ = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));
  const auto* host_resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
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
