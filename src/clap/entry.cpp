#include "clap/entry.h"

#include <cstring>

#include "clap/instance.h"

namespace orvane::clap {

Entry::Entry(const shell::OrvanePlugin& product)
    : product_(product), factory_{{&get_plugin_count, &get_plugin_descriptor, &create_plugin}, this},
      discovery_(product) {}

// Callers must already hold mutex_, which is not recursive.
bool Entry::ensure_initialised_locked() noexcept {
  if (descriptor_) return true;
  try {
    descriptor_.emplace(product_);
    return true;
  } catch (...) {
    poisoned_ = true;  // the holder may be half-built: refuse every later call
    return false;
  }
}

bool Entry::init() noexcept {
  std::lock_guard lock(mutex_);
  if (poisoned_) return false;
  // After a get_factory without init the descriptor exists with count 0, so this init takes the
  // increment below and still ends at 1.
  if (!descriptor_) {
    if (!ensure_initialised_locked()) return false;
    count_ = 1;
    return true;
  }
  ++count_;
  return true;
}

void Entry::deinit() noexcept {
  std::lock_guard lock(mutex_);
  if (!descriptor_) return;
  // Counts 0 and 1 both drop the descriptor: 0 occurs when only get_factory built it, and testing
  // below 2 keeps the unsigned count from wrapping.
  if (count_ < 2) {
    descriptor_.reset();
    count_ = 0;
  } else {
    --count_;
  }
}

const void* Entry::get_factory(const char* factory_id) noexcept {
  if (factory_id == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  if (poisoned_) return nullptr;
  // Hosts may ask for the factory without init; build what it needs, count unchanged.
  if (!ensure_initialised_locked()) return nullptr;
  if (std::strcmp(factory_id, abi::CLAP_PLUGIN_FACTORY_ID) == 0) return &factory_.table;
  if (std::strcmp(factory_id, abi::CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
      std::strcmp(factory_id, abi::CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0) {
    return discovery_.table();
  }
  return nullptr;
}

Entry& Entry::of(const abi::clap_plugin_factory* factory) {
  // The table is the first member of FactoryTable, so the pointers coincide.
  return *reinterpret_cast<const FactoryTable*>(factory)->entry;
}

uint32_t Entry::get_plugin_count(const abi::clap_plugin_factory* factory) noexcept {
  return factory == nullptr ? 0 : 1;
}

const abi::clap_plugin_descriptor* Entry::get_plugin_descriptor(const abi::clap_plugin_factory* factory,
                                                                uint32_t index) noexcept {
  if (factory == nullptr || index != 0) return nullptr;
  Entry& entry = of(factory);
  std::lock_guard lock(entry.mutex_);
  // Null while no descriptor is built, even though get_plugin_count still answers 1 then.
  return entry.descriptor_ ? entry.descriptor_->get() : nullptr;
}

const abi::clap_plugin* Entry::create_plugin(const abi::clap_plugin_factory* factory, const abi::clap_host* host,
                                             const char* plugin_id) noexcept {
  if (factory == nullptr || host == nullptr || plugin_id == nullptr) return nullptr;
  if (!abi::clap_version_is_compatible(host->clap_version)) return nullptr;
  Entry& entry = of(factory);
  std::lock_guard lock(entry.mutex_);
  if (entry.poisoned_ || !entry.descriptor_) return nullptr;
  const abi::clap_plugin_descriptor* desc = entry.descriptor_->get();
  if (std::strcmp(plugin_id, desc->id) != 0) return nullptr;
  return Clap::create(entry.product_, desc, host);
}

}  // namespace orvane::clap
