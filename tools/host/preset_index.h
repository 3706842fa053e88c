#pragma once
// A host's preset indexer: asks a module's preset discovery factory for its providers, takes
// their file types and locations, crawls each file location for the declared file types and
// asks the provider about every file and about the presets inside the plug-in, as a DAW's
// preset browser does in the background.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "clap/abi/preset_discovery.h"
#include "host/plugin_file.h"

namespace orvane::host {

/// One place a provider declared.
struct IndexedLocation {
  uint32_t flags;
  std::string name;
  uint32_t kind;
  /// The path of a file location; empty for the plug-in itself.
  std::string location;
};

/// One preset and what the provider said about it.
struct IndexedPreset {
  uint32_t kind;
  /// The file it came from; empty inside the plug-in.
  std::string location;
  /// The key that loads it from inside the plug-in; empty for a file.
  std::string key;
  std::string name;
  std::vector<std::string> plugin_ids;
  std::string description;
  std::vector<std::string> creators;
  std::vector<std::string> features;
  /// Seconds since the epoch; 0 when the provider gave none.
  uint64_t modified = 0;
};

/// What one provider offered.
struct ProviderIndex {
  std::string id;
  std::string name;
  /// The declared file extensions, without their dot.
  std::vector<std::string> extensions;
  std::vector<IndexedLocation> locations;
  std::vector<IndexedPreset> presets;
  /// Every file or preset the provider skipped: the file, a colon and the provider's message.
  std::vector<std::string> skipped;
};

/// The most files one location's crawl reads, so a huge tree cannot hold the indexer for ever.
inline constexpr size_t MAX_INDEXED_FILES = 10000;

/// Every provider of `factory` with what it found.
std::vector<ProviderIndex> index_presets(const clap::abi::clap_preset_discovery_factory& factory);

/// Every provider of `file` with what it found; an error when the module has no preset
/// discovery factory.
std::expected<std::vector<ProviderIndex>, std::string> index_presets(const PluginFile& file);

}  // namespace orvane::host
