#pragma once
// The preset discovery factory: one provider that shows a host's indexer the product's user
// preset directory and its factory presets. Indexers often run on a thread or in a process
// of their own and never create an instance, so the provider reads only the product's static
// data and the files it is pointed at, and keeps no state between calls but its own.

#include <string>

#include "clap/abi/preset_discovery.h"
#include "shell/plugin_definition.h"

namespace orvane::clap {

/// The factory table a host reaches through get_factory, with the product it serves.
class DiscoveryFactory {
 public:
  /// `product` outlives the factory (both live as long as the module).
  explicit DiscoveryFactory(const shell::OrvanePlugin& product);
  DiscoveryFactory(const DiscoveryFactory&) = delete;
  DiscoveryFactory& operator=(const DiscoveryFactory&) = delete;

  const abi::clap_preset_discovery_factory* table() const { return &table_.table; }

 private:
  // The table the host sees, followed by the way back to this factory.
  struct Table {
    abi::clap_preset_discovery_factory table;
    const DiscoveryFactory* self;
  };

  static const DiscoveryFactory& of(const abi::clap_preset_discovery_factory* factory);
  static uint32_t count(const abi::clap_preset_discovery_factory* factory) noexcept;
  static const abi::clap_preset_discovery_provider_descriptor* get_descriptor(
      const abi::clap_preset_discovery_factory* factory, uint32_t index) noexcept;
  static const abi::clap_preset_discovery_provider* create(const abi::clap_preset_discovery_factory* factory,
                                                           const abi::clap_preset_discovery_indexer* indexer,
                                                           const char* provider_id) noexcept;

  Table table_;
  const shell::OrvanePlugin& product_;
  std::string provider_id_;
  std::string provider_name_;
  std::string vendor_;
  abi::clap_preset_discovery_provider_descriptor descriptor_;
};

}  // namespace orvane::clap
