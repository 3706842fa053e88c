// The plug-in table hosts call: each entry is noexcept and finds its Instance in the handle.

#include <cstring>

#include "lv2/module_entry.h"
#include "lv2/plugin.h"
#include "lv2/report.h"

namespace orvane::lv2 {
namespace {

Instance* from(LV2_Handle handle) { return static_cast<Instance*>(handle); }

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*) noexcept {
  return from(handle)->save(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*) noexcept {
  return from(handle)->restore(retrieve, state);
}

constexpr LV2_State_Interface STATE{&save, &restore};

}  // namespace

LV2_Handle PluginCalls::instantiate(const shell::OrvanePlugin& product, double sample_rate,
                                    const LV2_Feature* const* features) noexcept {
  try {
    return released(product.id(), Instance::create(product, sample_rate, features));
  } catch (...) {
    return nullptr;
  }
}

void PluginCalls::connect_port(LV2_Handle handle, uint32_t port, void* data) noexcept { from(handle)->connect(port, data); }
void PluginCalls::activate(LV2_Handle handle) noexcept { from(handle)->activate(); }
void PluginCalls::run(LV2_Handle handle, uint32_t frames) noexcept { from(handle)->run(frames); }
void PluginCalls::deactivate(LV2_Handle handle) noexcept { from(handle)->deactivate(); }
void PluginCalls::cleanup(LV2_Handle handle) noexcept { delete from(handle); }

const void* PluginCalls::extension_data(const char* uri) noexcept {
  if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0) return &STATE;
  return nullptr;
}

}  // namespace orvane::lv2
