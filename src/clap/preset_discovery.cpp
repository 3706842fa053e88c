#include "clap/preset_discovery.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "clap/preset_places.h"
#include "model/preset_version.h"
#include "presets/import_file.h"

namespace orvane::clap {
namespace {

using Receiver = abi::clap_preset_discovery_metadata_receiver;

// One provider made for one indexer; the table comes first so the host's pointer is ours.
struct Provider {
  abi::clap_preset_discovery_provider table;
  const shell::OrvanePlugin& product;
  const abi::clap_preset_discovery_indexer* indexer;
  std::optional<std::string> user_dir;
  std::string filetype_name;
};

Provider& provider_of(const abi::clap_preset_discovery_provider* provider) {
  return *static_cast<Provider*>(provider->provider_data);
}

void error(const Receiver* receiver, int32_t os_error, const std::string& message) {
  if (receiver->on_error != nullptr) receiver->on_error(receiver, os_error, message.c_str());
}

// The metadata every preset of this product shares, then what the preset itself says.
void describe(const Provider& self, const Receiver* receiver, const model::Preset& preset,
              const std::optional<std::string>& collection) {
  const std::string id(self.product.id());
  const abi::clap_universal_plugin_id plugin{"clap", id.c_str()};
  if (receiver->add_plugin_id != nullptr) receiver->add_plugin_id(receiver, &plugin);
  if (preset.comment && receiver->set_description != nullptr) {
    receiver->set_description(receiver, preset.comment->c_str());
  }
  if (preset.author && receiver->add_creator != nullptr) receiver->add_creator(receiver, preset.author->c_str());
  if (collection && receiver->add_feature != nullptr) receiver->add_feature(receiver, collection->c_str());
}

// A preset text this product would load, or the reader's message.
std::expected<model::Preset, std::string> read_preset(const shell::OrvanePlugin& product, std::string_view text) {
  auto parsed = model::Preset::parse(text);
  if (!parsed) return parsed;
  const model::AppVersion app{std::string(product.ui().name), std::string(product.ui().version)};
  if (auto accepted = app.accepts(parsed->product, parsed->version); !accepted) {
    return std::unexpected(accepted.error());
  }
  return parsed;
}

bool factory_metadata(const Provider& self, const Receiver* receiver) {
  for (const model::FactoryPreset& factory : self.product.factory_presets()) {
    const auto preset = read_preset(self.product, factory.text);
    if (!preset) {
      error(receiver, 0, fmt::format("{}: {}", factory_key(factory), preset.error()));
      continue;
    }
    const std::string name(factory.name);
    const std::string key = factory_key(factory);
    if (receiver->begin_preset == nullptr || !receiver->begin_preset(receiver, name.c_str(), key.c_str())) {
      return true;
    }
    describe(self, receiver, *preset, std::string(factory.category));
  }
  return true;
}

bool file_metadata(const Provider& self, const Receiver* receiver, const char* location) {
  const std::filesystem::path file(location);
  const auto text = presets::read_import_file(location);
  // The host knows which file it asked about; the message says only what is wrong with it.
  if (!text) {
    error(receiver, 0, text.error());
    return false;
  }
  const auto preset = read_preset(self.product, *text);
  if (!preset) {
    error(receiver, 0, preset.error());
    return false;
  }
  // The store lists a preset by its file's name; the host shows the same one.
  const std::string name = file.stem().string();
  if (receiver->begin_preset == nullptr || !receiver->begin_preset(receiver, name.c_str(), nullptr)) return true;
  std::optional<std::string> folder;
  if (self.user_dir) {
    if (auto in_store = user_folder_of(*self.user_dir, file)) folder = *in_store;
  }
  describe(self, receiver, *preset, folder);
  struct stat info {};
  if (receiver->set_timestamps != nullptr && ::stat(location, &info) == 0) {
    receiver->set_timestamps(receiver, abi::CLAP_TIMESTAMP_UNKNOWN, static_cast<abi::clap_timestamp>(info.st_mtime));
  }
  return true;
}

bool provider_init(const abi::clap_preset_discovery_provider* provider) noexcept {
  if (provider == nullptr) return false;
  try {
    Provider& self = provider_of(provider);
    const auto* indexer = self.indexer;
    const std::string extension(PRESET_EXTENSION);
    const abi::clap_preset_discovery_filetype filetype{self.filetype_name.c_str(), nullptr, extension.c_str()};
    if (indexer->declare_filetype != nullptr) indexer->declare_filetype(indexer, &filetype);
    if (indexer->declare_location != nullptr) {
      if (self.user_dir) {
        const abi::clap_preset_discovery_location user{abi::CLAP_PRESET_DISCOVERY_IS_USER_CONTENT, "User presets",
                                                       abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE,
                                                       self.user_dir->c_str()};
        indexer->declare_location(indexer, &user);
      }
      if (!self.product.factory_presets().empty()) {
        const abi::clap_preset_discovery_location factory{abi::CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT,
                                                          "Factory presets", abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                                          nullptr};
        indexer->declare_location(indexer, &factory);
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

void provider_destroy(const abi::clap_preset_discovery_provider* provider) noexcept {
  if (provider != nullptr) delete &provider_of(provider);
}

bool provider_get_metadata(const abi::clap_preset_discovery_provider* provider, uint32_t kind, const char* location,
                           const Receiver* receiver) noexcept {
  if (provider == nullptr || receiver == nullptr) return false;
  try {
    const Provider& self = provider_of(provider);
    if (kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) return factory_metadata(self, receiver);
    if (kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE && location != nullptr) {
      return file_metadata(self, receiver, location);
    }
    return false;
  } catch (const std::exception& e) {
    error(receiver, 0, e.what());
    return false;
  } catch (...) {
    return false;
  }
}

const void* provider_get_extension(const abi::clap_preset_discovery_provider*, const char*) noexcept {
  return nullptr;
}

}  // namespace

DiscoveryFactory::DiscoveryFactory(const shell::OrvanePlugin& product)
    : table_{{&count, &get_descriptor, &create}, this},
      product_(product),
      provider_id_(fmt::format("{}.presets", product.id())),
      provider_name_(fmt::format("{} presets", product.ui().name)),
      vendor_(product.ui().vendor),
      descriptor_{abi::CLAP_VERSION, provider_id_.c_str(), provider_name_.c_str(), vendor_.c_str()} {}

const DiscoveryFactory& DiscoveryFactory::of(const abi::clap_preset_discovery_factory* factory) {
  // The table is the first member of Table, so the pointers coincide.
  return *reinterpret_cast<const Table*>(factory)->self;
}

uint32_t DiscoveryFactory::count(const abi::clap_preset_discovery_factory* factory) noexcept {
  return factory == nullptr ? 0 : 1;
}

const abi::clap_preset_discovery_provider_descriptor* DiscoveryFactory::get_descriptor(
    const abi::clap_preset_discovery_factory* factory, uint32_t index) noexcept {
  if (factory == nullptr || index != 0) return nullptr;
  return &of(factory).descriptor_;
}

const abi::clap_preset_discovery_provider* DiscoveryFactory::create(const abi::clap_preset_discovery_factory* factory,
                                                                    const abi::clap_preset_discovery_indexer* indexer,
                                                                    const char* provider_id) noexcept {
  if (factory == nullptr || indexer == nullptr || provider_id == nullptr) return nullptr;
  const DiscoveryFactory& self = of(factory);
  if (std::strcmp(provider_id, self.provider_id_.c_str()) != 0) return nullptr;
  try {
    std::optional<std::string> dir;
    if (auto found = user_preset_dir(self.product_)) dir = found->string();
    auto* provider = new Provider{{&self.descriptor_, nullptr, &provider_init, &provider_destroy,
                                   &provider_get_metadata, &provider_get_extension},
                                  self.product_,
                                  indexer,
                                  std::move(dir),
                                  fmt::format("{} preset", self.product_.ui().name)};
    provider->table.provider_data = provider;
    return &provider->table;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace orvane::clap
