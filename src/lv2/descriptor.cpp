// The C table hosts call: each entry is noexcept and finds its Instance in the handle.

#include <lv2/core/lv2.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "lv2/plugin.h"
#include "lv2/ports.h"

namespace orvane::lv2 {
namespace {

Instance* from(LV2_Handle handle) { return static_cast<Instance*>(handle); }

// The product each descriptor serves, by descriptor; set once, when the descriptor is made.
const shell::OrvanePlugin* product_of(const LV2_Descriptor* descriptor);

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double sample_rate, const char*,
                       const LV2_Feature* const* features) noexcept {
  const shell::OrvanePlugin* product = product_of(descriptor);
  if (product == nullptr) return nullptr;
  try {
    auto instance = Instance::create(*product, sample_rate, features);
    if (!instance) {
      std::fprintf(stderr, "%s: %s\n", std::string(product->id()).c_str(), instance.error().c_str());
      return nullptr;
    }
    return instance->release();
  } catch (...) {
    return nullptr;
  }
}

void connect_port(LV2_Handle handle, uint32_t port, void* data) noexcept { from(handle)->connect(port, data); }
void activate(LV2_Handle handle) noexcept { from(handle)->activate(); }
void run(LV2_Handle handle, uint32_t frames) noexcept { from(handle)->run(frames); }
void deactivate(LV2_Handle handle) noexcept { from(handle)->deactivate(); }
void cleanup(LV2_Handle handle) noexcept { delete from(handle); }

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*) noexcept {
  return from(handle)->save(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*) noexcept {
  return from(handle)->restore(retrieve, state);
}

constexpr LV2_State_Interface STATE{&save, &restore};

const void* extension_data(const char* uri) noexcept {
  if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0) return &STATE;
  return nullptr;
}

struct Entry {
  std::string uri;
  LV2_Descriptor descriptor;
};

std::map<const shell::OrvanePlugin*, Entry>& entries() {
  static std::map<const shell::OrvanePlugin*, Entry> made;
  return made;
}

const shell::OrvanePlugin* product_of(const LV2_Descriptor* descriptor) {
  for (const auto& [product, entry] : entries()) {
    if (&entry.descriptor == descriptor) return product;
  }
  return nullptr;
}

}  // namespace

const LV2_Descriptor* descriptor(const shell::OrvanePlugin& product) {
  auto& made = entries();
  auto found = made.find(&product);
  if (found == made.end()) {
    found = made.emplace(&product, Entry{plugin_uri(product.id()), {}}).first;
    Entry& entry = found->second;
    entry.descriptor = LV2_Descriptor{entry.uri.c_str(), &instantiate, &connect_port, &activate, &run,
                                      &deactivate,       &cleanup,     &extension_data};
  }
  return &found->second.descriptor;
}

}  // namespace orvane::lv2
