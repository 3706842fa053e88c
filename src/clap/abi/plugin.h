#pragma once
// A plug-in instance as the host sees it: its descriptor and its life-cycle table.

#include <cstddef>
#include <cstdint>

#include "clap/abi/process.h"
#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// What a factory lists about a plug-in; id and name are required, the rest may be empty.
struct clap_plugin_descriptor {
  abi::clap_version clap_version;
  const char* id;  ///< reverse-domain, unique to the plug-in
  const char* name;
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  const char* const* features;  ///< null-terminated list such as "audio-effect"
};
static_assert(CStruct<clap_plugin_descriptor>);
static_assert(sizeof(clap_plugin_descriptor) == 88);
static_assert(offsetof(clap_plugin_descriptor, clap_version) == 0);
static_assert(offsetof(clap_plugin_descriptor, id) == 16);
static_assert(offsetof(clap_plugin_descriptor, name) == 24);
static_assert(offsetof(clap_plugin_descriptor, vendor) == 32);
static_assert(offsetof(clap_plugin_descriptor, url) == 40);
static_assert(offsetof(clap_plugin_descriptor, manual_url) == 48);
static_assert(offsetof(clap_plugin_descriptor, support_url) == 56);
static_assert(offsetof(clap_plugin_descriptor, version) == 64);
static_assert(offsetof(clap_plugin_descriptor, description) == 72);
static_assert(offsetof(clap_plugin_descriptor, features) == 80);

/// Plug-in instance table; the thread each call arrives on is noted beside it.
struct clap_plugin {
  const clap_plugin_descriptor* desc;
  void* plugin_data;  ///< owned by the plug-in
  bool (*init)(const clap_plugin* plugin);  ///< main thread; false makes the host destroy it
  void (*destroy)(const clap_plugin* plugin);  ///< main thread, after deactivate
  bool (*activate)(const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                   uint32_t max_frames_count);  ///< main thread
  void (*deactivate)(const clap_plugin* plugin);  ///< main thread
  bool (*start_processing)(const clap_plugin* plugin);  ///< audio thread
  void (*stop_processing)(const clap_plugin* plugin);  ///< audio thread
  void (*reset)(const clap_plugin* plugin);  ///< audio thread; clears DSP state, keeps values
  /// Audio thread, between start_processing and stop_processing.
  clap_process_status (*process)(const clap_plugin* plugin, const clap_process* process);
  const void* (*get_extension)(const clap_plugin* plugin, const char* id);  ///< any thread
  void (*on_main_thread)(const clap_plugin* plugin);  ///< answer to host request_callback
};
static_assert(CStruct<clap_plugin>);
static_assert(sizeof(clap_plugin) == 96);
static_assert(offsetof(clap_plugin, desc) == 0);
static_assert(offsetof(clap_plugin, plugin_data) == 8);
static_assert(offsetof(clap_plugin, init) == 16);
static_assert(offsetof(clap_plugin, destroy) == 24);
static_assert(offsetof(clap_plugin, activate) == 32);
static_assert(offsetof(clap_plugin, deactivate) == 40);
static_assert(offsetof(clap_plugin, start_processing) == 48);
static_assert(offsetof(clap_plugin, stop_processing) == 56);
static_assert(offsetof(clap_plugin, reset) == 64);
static_assert(offsetof(clap_plugin, process) == 72);
static_assert(offsetof(clap_plugin, get_extension) == 80);
static_assert(offsetof(clap_plugin, on_main_thread) == 88);

}  // namespace orvane::clap::abi
