// The C table of the LV2 editor: each entry is noexcept and finds its Ui in the handle.

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "lv2/ports.h"
#include "lv2/ui.h"

namespace orvane::lv2 {
namespace {

Ui* from(LV2UI_Handle handle) { return static_cast<Ui*>(handle); }

struct Entry {
  std::string uri;
  LV2UI_Descriptor descriptor;
};

std::map<const shell::OrvanePlugin*, Entry>& entries() {
  static std::map<const shell::OrvanePlugin*, Entry> made;
  return made;
}

const shell::OrvanePlugin* product_of(const LV2UI_Descriptor* descriptor) {
  for (const auto& [product, entry] : entries()) {
    if (&entry.descriptor == descriptor) return product;
  }
  return nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) noexcept {
  const shell::OrvanePlugin* product = product_of(descriptor);
  if (product == nullptr || widget == nullptr) return nullptr;
  try {
    auto ui = Ui::create(*product, write, controller, features);
    if (!ui) {
      std::fprintf(stderr, "%s: %s\n", std::string(product->id()).c_str(), ui.error().c_str());
      return nullptr;
    }
    *widget = (*ui)->widget();
    return ui->release();
  } catch (...) {
    return nullptr;
  }
}

void cleanup(LV2UI_Handle handle) noexcept { delete from(handle); }

void port_event(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) noexcept {
  from(handle)->port_event(port, size, format, buffer);
}

int idle(LV2UI_Handle handle) noexcept { return from(handle)->idle(); }
int resize(LV2UI_Feature_Handle handle, int width, int height) noexcept {
  return from(static_cast<LV2UI_Handle>(handle))->resize(width, height);
}

constexpr LV2UI_Idle_Interface IDLE{&idle};
constexpr LV2UI_Resize RESIZE{nullptr, &resize};

const void* extension_data(const char* uri) noexcept {
  if (uri == nullptr) return nullptr;
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &IDLE;
  if (std::strcmp(uri, LV2_UI__resize) == 0) return &RESIZE;
  return nullptr;
}

}  // namespace

const LV2UI_Descriptor* ui_descriptor(const shell::OrvanePlugin& product) {
  auto& made = entries();
  auto found = made.find(&product);
  if (found == made.end()) {
    found = made.emplace(&product, Entry{ui_uri(product.id()), {}}).first;
    Entry& entry = found->second;
    entry.descriptor = LV2UI_Descriptor{entry.uri.c_str(), &instantiate, &cleanup, &port_event, &extension_data};
  }
  return &found->second.descriptor;
}

}  // namespace orvane::lv2
