#pragma once
// The one table a CLAP module exports; the host finds it by symbol name.

#include <cstddef>

#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// Symbol under which a module exports its clap_plugin_entry (looked up with dlsym).
inline constexpr char CLAP_ENTRY_SYMBOL[] = "clap_entry";

/// Module entry table: init once, then factories by id, then deinit.
struct clap_plugin_entry {
  abi::clap_version clap_version;  ///< set to CLAP_VERSION by the module
  bool (*init)(const char* plugin_path);  ///< false forbids every further call into the module
  void (*deinit)();  ///< last call into the module
  const void* (*get_factory)(const char* factory_id);  ///< null for an unknown factory id
};
static_assert(CStruct<clap_plugin_entry>);
static_assert(sizeof(clap_plugin_entry) == 40);
static_assert(offsetof(clap_plugin_entry, clap_version) == 0);
static_assert(offsetof(clap_plugin_entry, init) == 16);
static_assert(offsetof(clap_plugin_entry, deinit) == 24);
static_assert(offsetof(clap_plugin_entry, get_factory) == 32);

}  // namespace orvane::clap::abi
