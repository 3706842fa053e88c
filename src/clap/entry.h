#pragma once
// The process-wide entry holder behind `clap_entry`: reference-counted initialisation,
// the descriptor and the single-plug-in factory. Hosts may call the entry from any
// thread, so one mutex serialises it; a failure while holding it breaks the holder for good.

#include <cstdint>
#include <mutex>
#include <optional>

#include "clap/abi/entry.h"
#include "clap/abi/factory.h"
#include "clap/descriptor.h"
#include "shell/plugin_definition.h"
#include "clap/preset_discovery.h"

namespace orvane::clap {

/// One product's entry point state.
class Entry {
 public:
  explicit Entry(const shell::OrvanePlugin& product);
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  /// clap_plugin_entry.init: counts up, building the descriptor the first time.
  bool init() noexcept;
  /// clap_plugin_entry.deinit: counts down, dropping the descriptor at the last one.
  void deinit() noexcept;
  /// clap_plugin_entry.get_factory: the plug-in or preset discovery factory for its exact id,
  /// else null.
  const void* get_factory(const char* factory_id) noexcept;

 private:
  // The factory table the host sees, followed by the way back to this holder.
  struct FactoryTable {
    abi::clap_plugin_factory table;
    Entry* entry;
  };

  bool ensure_initialised_locked() noexcept;
  static Entry& of(const abi::clap_plugin_factory* factory);
  static uint32_t get_plugin_count(const abi::clap_plugin_factory* factory) noexcept;
  static const abi::clap_plugin_descriptor* get_plugin_descriptor(const abi::clap_plugin_factory* factory,
                                                                  uint32_t index) noexcept;
  static const abi::clap_plugin* create_plugin(const abi::clap_plugin_factory* factory,
                                               const abi::clap_host* host, const char* plugin_id) noexcept;

  const shell::OrvanePlugin& product_;
  std::mutex mutex_;
  uint32_t count_ = 0;
  bool poisoned_ = false;
  std::optional<Descriptor> descriptor_;  // present while initialised
  FactoryTable factory_;
  DiscoveryFactory discovery_;
};

}  // namespace orvane::clap
