#include "host/preset_index.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "clap/abi/preset_discovery.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

std::string text_or_empty(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// What the indexer's and the receiver's callbacks write into.
struct Collector {
  ProviderIndex* index;
  uint32_t kind = 0;
  std::string location;
  IndexedPreset* current = nullptr;
};

Collector& collector(const abi::clap_preset_discovery_indexer* indexer) {
  return *static_cast<Collector*>(indexer->indexer_data);
}
Collector& collector(const abi::clap_preset_discovery_metadata_receiver* receiver) {
  return *static_cast<Collector*>(receiver->receiver_data);
}

abi::clap_preset_discovery_indexer make_indexer(Collector& into) {
  abi::clap_preset_discovery_indexer indexer{};
  indexer.clap_version = abi::CLAP_VERSION;
  indexer.name = "orvane-host";
  indexer.vendor = "Quenby Labs";
  indexer.url = "";
  indexer.version = "0.3.1";
  indexer.indexer_data = &into;
  indexer.declare_filetype = [](const abi::clap_preset_discovery_indexer* self,
                                const abi::clap_preset_discovery_filetype* type) noexcept {
    if (type == nullptr) return false;
    collector(self).index->extensions.push_back(text_or_empty(type->file_extension));
    return true;
  };
  indexer.declare_location = [](const abi::clap_preset_discovery_indexer* self,
                                const abi::clap_preset_discovery_location* place) noexcept {
    if (place == nullptr) return false;
    collector(self).index->locations.push_back(
        {place->flags, text_or_empty(place->name), place->kind, text_or_empty(place->location)});
    return true;
  };
  indexer.declare_soundpack = [](const abi::clap_preset_discovery_indexer*,
                                 const abi::clap_preset_discovery_soundpack*) noexcept { return true; };
  indexer.get_extension = [](const abi::clap_preset_discovery_indexer*, const char*) noexcept -> const void* {
    return nullptr;
  };
  return indexer;
}

abi::clap_preset_discovery_metadata_receiver make_receiver(Collector& into) {
  using Receiver = abi::clap_preset_discovery_metadata_receiver;
  abi::clap_preset_discovery_metadata_receiver receiver{};
  receiver.receiver_data = &into;
  receiver.on_error = [](const Receiver* self, int32_t, const char* message) noexcept {
    const Collector& c = collector(self);
    const std::string where = c.location.empty() ? std::string() : c.location + ": ";
    c.index->skipped.push_back(where + text_or_empty(message));
  };
  receiver.begin_preset = [](const Receiver* self, const char* name, const char* key) noexcept {
    Collector& c = collector(self);
    c.index->presets.push_back({c.kind, c.location, text_or_empty(key), text_or_empty(name), {}, {}, {}, {}, 0});
    c.current = &c.index->presets.back();
    return true;
  };
  receiver.add_plugin_id = [](const Receiver* self, const abi::clap_universal_plugin_id* id) noexcept {
    if (auto* p = collector(self).current; p != nullptr && id != nullptr) p->plugin_ids.push_back(text_or_empty(id->id));
  };
  receiver.set_soundpack_id = [](const Receiver*, const char*) noexcept {};
  receiver.set_flags = [](const Receiver*, uint32_t) noexcept {};
  receiver.add_creator = [](const Receiver* self, const char* creator) noexcept {
    if (auto* p = collector(self).current) p->creators.push_back(text_or_empty(creator));
  };
  receiver.set_description = [](const Receiver* self, const char* text) noexcept {
    if (auto* p = collector(self).current) p->description = text_or_empty(text);
  };
  receiver.set_timestamps = [](const Receiver* self, abi::clap_timestamp, abi::clap_timestamp modified) noexcept {
    if (auto* p = collector(self).current) p->modified = modified;
  };
  receiver.add_feature = [](const Receiver* self, const char* feature) noexcept {
    if (auto* p = collector(self).current) p->features.push_back(text_or_empty(feature));
  };
  receiver.add_extra_info = [](const Receiver*, const char*, const char*) noexcept {};
  return receiver;
}

// The files of a file location with a declared extension, in a stable order.
std::vector<std::string> crawl(const std::string& location, const std::vector<std::string>& extensions) {
  auto wanted = [&](const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& e) { return e.empty() || ext == "." + e; });
  };
  std::vector<std::string> files;
  std::error_code error;
  if (std::filesystem::is_regular_file(location, error)) return {location};
  for (std::filesystem::recursive_directory_iterator it(location, error), end; !error && it != end;
       it.increment(error)) {
    if (files.size() >= MAX_INDEXED_FILES) break;
    if (it->is_regular_file(error) && wanted(it->path())) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

ProviderIndex index_provider(const abi::clap_preset_discovery_factory& factory,
                             const abi::clap_preset_discovery_provider_descriptor& desc) {
  ProviderIndex index{text_or_empty(desc.id), text_or_empty(desc.name), {}, {}, {}, {}};
  Collector into{&index, 0, {}, nullptr};
  const auto indexer = make_indexer(into);
  const auto* provider = factory.create(&factory, &indexer, desc.id);
  if (provider == nullptr) {
    index.skipped.push_back("the provider could not be created");
    return index;
  }
  if (!provider->init(provider)) {
    index.skipped.push_back("the provider refused to start");
  } else {
    const auto receiver = make_receiver(into);
    const auto locations = index.locations;
    for (const IndexedLocation& place : locations) {
      into.kind = place.kind;
      if (place.kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) {
        into.location.clear();
        into.current = nullptr;
        provider->get_metadata(provider, place.kind, nullptr, &receiver);
        continue;
      }
      for (const std::string& file : crawl(place.location, index.extensions)) {
        into.location = file;
        into.current = nullptr;
        provider->get_metadata(provider, place.kind, file.c_str(), &receiver);
      }
    }
  }
  provider->destroy(provider);
  return index;
}

}  // namespace

std::vector<ProviderIndex> index_presets(const abi::clap_preset_discovery_factory& factory) {
  std::vector<ProviderIndex> providers;
  const uint32_t count = factory.count(&factory);
  for (uint32_t i = 0; i < count; ++i) {
    if (const auto* desc = factory.get_descriptor(&factory, i)) providers.push_back(index_provider(factory, *desc));
  }
  return providers;
}

std::expected<std::vector<ProviderIndex>, std::string> index_presets(const PluginFile& file) {
  const auto* factory = static_cast<const abi::clap_preset_discovery_factory*>(
      file.entry().get_factory(abi::CLAP_PRESET_DISCOVERY_FACTORY_ID));
  if (factory == nullptr) return std::unexpected("the plug-in offers no preset discovery factory");
  return index_presets(*factory);
}

}  // namespace orvane::host
