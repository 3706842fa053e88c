#pragma once
// The preset discovery factory a module hands out through get_factory: providers that tell
// a host's indexer where the plug-in's presets live and what each one is, so the host's own
// browser lists them. Nothing here may be interactive or slow; indexers run in the
// background, often in a process of their own.

#include <cstddef>
#include <cstdint>

#include "clap/abi/c_struct.h"
#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// Factory id accepted by clap_plugin_entry::get_factory.
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
/// The same factory under its draft id; the layout is identical.
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] = "clap.preset-discovery-factory/draft-2";

/// Where presets of a location live.
enum clap_preset_discovery_location_kind : uint32_t {
  /// A file or directory path on the local file system.
  CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0,
  /// Inside the plug-in; the location is null and each preset has a load key.
  CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1,
};

/// What kind of content a location or preset is.
enum clap_preset_discovery_flags : uint32_t {
  CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1 << 0,
  CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1 << 1,
  CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1 << 2,
  CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1 << 3,
};

/// Seconds since the Unix epoch; 0 when unknown.
using clap_timestamp = uint64_t;
inline constexpr clap_timestamp CLAP_TIMESTAMP_UNKNOWN = 0;

/// A plug-in named across plug-in formats: the format ("clap") and the plug-in's id there.
struct clap_universal_plugin_id {
  const char* abi;
  const char* id;
};
static_assert(CStruct<clap_universal_plugin_id>);
static_assert(sizeof(clap_universal_plugin_id) == 16);
static_assert(offsetof(clap_universal_plugin_id, id) == 8);

/// The host's sink for the presets of one location. begin_preset opens a preset; the calls
/// after it describe that preset. When begin_preset returns false the provider stops.
struct clap_preset_discovery_metadata_receiver {
  void* receiver_data;
  void (*on_error)(const clap_preset_discovery_metadata_receiver* receiver, int32_t os_error,
                   const char* error_message);
  bool (*begin_preset)(const clap_preset_discovery_metadata_receiver* receiver, const char* name,
                       const char* load_key);
  void (*add_plugin_id)(const clap_preset_discovery_metadata_receiver* receiver,
                        const clap_universal_plugin_id* plugin_id);
  void (*set_soundpack_id)(const clap_preset_discovery_metadata_receiver* receiver, const char* soundpack_id);
  void (*set_flags)(const clap_preset_discovery_metadata_receiver* receiver, uint32_t flags);
  void (*add_creator)(const clap_preset_discovery_metadata_receiver* receiver, const char* creator);
  void (*set_description)(const clap_preset_discovery_metadata_receiver* receiver, const char* description);
  void (*set_timestamps)(const clap_preset_discovery_metadata_receiver* receiver, clap_timestamp creation_time,
                         clap_timestamp modification_time);
  void (*add_feature)(const clap_preset_discovery_metadata_receiver* receiver, const char* feature);
  void (*add_extra_info)(const clap_preset_discovery_metadata_receiver* receiver, const char* key,
                         const char* value);
};
static_assert(CStruct<clap_preset_discovery_metadata_receiver>);
static_assert(sizeof(clap_preset_discovery_metadata_receiver) == 88);
static_assert(offsetof(clap_preset_discovery_metadata_receiver, begin_preset) == 16);
static_assert(offsetof(clap_preset_discovery_metadata_receiver, set_description) == 56);
static_assert(offsetof(clap_preset_discovery_metadata_receiver, add_extra_info) == 80);

/// A preset file type; the extension has no dot, and an empty one matches every file.
struct clap_preset_discovery_filetype {
  const char* name;
  const char* description;
  const char* file_extension;
};
static_assert(CStruct<clap_preset_discovery_filetype>);
static_assert(sizeof(clap_preset_discovery_filetype) == 24);

/// A place to look for presets; the location is a path for FILE and null for PLUGIN.
struct clap_preset_discovery_location {
  uint32_t flags;
  const char* name;
  uint32_t kind;
  const char* location;
};
static_assert(CStruct<clap_preset_discovery_location>);
static_assert(sizeof(clap_preset_discovery_location) == 32);
static_assert(offsetof(clap_preset_discovery_location, name) == 8);
static_assert(offsetof(clap_preset_discovery_location, kind) == 16);
static_assert(offsetof(clap_preset_discovery_location, location) == 24);

/// An installed sound pack.
struct clap_preset_discovery_soundpack {
  uint32_t flags;
  const char* id;
  const char* name;
  const char* description;
  const char* homepage_url;
  const char* vendor;
  const char* image_path;
  clap_timestamp release_timestamp;
};
static_assert(CStruct<clap_preset_discovery_soundpack>);
static_assert(sizeof(clap_preset_discovery_soundpack) == 64);
static_assert(offsetof(clap_preset_discovery_soundpack, release_timestamp) == 56);

/// Names one provider.
struct clap_preset_discovery_provider_descriptor {
  abi::clap_version clap_version;
  const char* id;
  const char* name;
  const char* vendor;
};
static_assert(CStruct<clap_preset_discovery_provider_descriptor>);
static_assert(sizeof(clap_preset_discovery_provider_descriptor) == 40);
static_assert(offsetof(clap_preset_discovery_provider_descriptor, id) == 16);

/// One provider, made for one indexer; not thread-safe.
struct clap_preset_discovery_provider {
  const clap_preset_discovery_provider_descriptor* desc;
  void* provider_data;
  /// Declares the file types and locations to the indexer.
  bool (*init)(const clap_preset_discovery_provider* provider);
  void (*destroy)(const clap_preset_discovery_provider* provider);
  /// Sends the presets found at one location (a file, or the plug-in itself) to the receiver.
  bool (*get_metadata)(const clap_preset_discovery_provider* provider, uint32_t location_kind,
                       const char* location, const clap_preset_discovery_metadata_receiver* metadata_receiver);
  const void* (*get_extension)(const clap_preset_discovery_provider* provider, const char* extension_id);
};
static_assert(CStruct<clap_preset_discovery_provider>);
static_assert(sizeof(clap_preset_discovery_provider) == 48);
static_assert(offsetof(clap_preset_discovery_provider, init) == 16);
static_assert(offsetof(clap_preset_discovery_provider, get_metadata) == 32);

/// The host's indexer a provider declares itself to; not thread-safe.
struct clap_preset_discovery_indexer {
  abi::clap_version clap_version;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  void* indexer_data;
  bool (*declare_filetype)(const clap_preset_discovery_indexer* indexer,
                           const clap_preset_discovery_filetype* filetype);
  bool (*declare_location)(const clap_preset_discovery_indexer* indexer,
                           const clap_preset_discovery_location* location);
  bool (*declare_soundpack)(const clap_preset_discovery_indexer* indexer,
                            const clap_preset_discovery_soundpack* soundpack);
  const void* (*get_extension)(const clap_preset_discovery_indexer* indexer, const char* extension_id);
};
static_assert(CStruct<clap_preset_discovery_indexer>);
static_assert(sizeof(clap_preset_discovery_indexer) == 88);
static_assert(offsetof(clap_preset_discovery_indexer, indexer_data) == 48);
static_assert(offsetof(clap_preset_discovery_indexer, declare_filetype) == 56);
static_assert(offsetof(clap_preset_discovery_indexer, get_extension) == 80);

/// The factory; every call may come from any thread.
struct clap_preset_discovery_factory {
  uint32_t (*count)(const clap_preset_discovery_factory* factory);
  const clap_preset_discovery_provider_descriptor* (*get_descriptor)(const clap_preset_discovery_factory* factory,
                                                                     uint32_t index);
  const clap_preset_discovery_provider* (*create)(const clap_preset_discovery_factory* factory,
                                                  const clap_preset_discovery_indexer* indexer,
                                                  const char* provider_id);
};
static_assert(CStruct<clap_preset_discovery_factory>);
static_assert(sizeof(clap_preset_discovery_factory) == 24);
static_assert(offsetof(clap_preset_discovery_factory, create) == 16);

}  // namespace orvane::clap::abi
