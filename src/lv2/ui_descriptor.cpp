// The editor table hosts call: each entry is noexcept and finds its Ui in the handle.

#include <cstring>

#include "lv2/module_entry.h"
#include "lv2/report.h"
#include "lv2/ui.h"

namespace orvane::lv2 {
namespace {

Ui* ui_from(LV2UI_Handle handle) { return static_cast<Ui*>(handle); }

int idle(LV2UI_Handle handle) noexcept { return ui_from(handle)->idle(); }
// The host passes the editor's own handle when it resizes the editor.
int resize(LV2UI_Feature_Handle handle, int width, int height) noexcept {
  return ui_from(static_cast<LV2UI_Handle>(handle))->resize(width, height);
}

constexpr LV2UI_Idle_Interface IDLE{&idle};
constexpr LV2UI_Resize RESIZE{nullptr, &resize};

}  // namespace

LV2UI_Handle UiCalls::instantiate(const shell::OrvanePlugin& product, LV2UI_Write_Function write,
                                  LV2UI_Controller controller, LV2UI_Widget* widget,
                                  const LV2_Feature* const* features) noexcept {
  if (widget == nullptr) return nullptr;
  try {
    Ui* ui = released(product.id(), Ui::create(product, write, controller, features));
    if (ui != nullptr) *widget = ui->widget();
    return ui;
  } catch (...) {
    return nullptr;
  }
}

void UiCalls::cleanup(LV2UI_Handle handle) noexcept { delete ui_from(handle); }

void UiCalls::port_event(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
                         const void* buffer) noexcept {
  ui_from(handle)->port_event(port, size, format, buffer);
}

const void* UiCalls::extension_data(const char* uri) noexcept {
  if (uri == nullptr) return nullptr;
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &IDLE;
  if (std::strcmp(uri, LV2_UI__resize) == 0) return &RESIZE;
  return nullptr;
}

}  // namespace orvane::lv2
