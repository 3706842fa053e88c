#pragma once
// The host as a plug-in sees it: identity strings and the calls a plug-in may make at any time.

#include <cstddef>

#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// Host table handed to create_plugin; valid for the plug-in instance's lifetime.
struct clap_host {
  abi::clap_version clap_version;  ///< the host's ABI version
  void* host_data;                 ///< owned by the host; plug-ins leave it alone
  const char* name;                ///< required
  const char* vendor;
  const char* url;
  const char* version;  ///< required
  /// Null when the host lacks the extension.
  const void* (*get_extension)(const clap_host* host, const char* extension_id);
  void (*request_restart)(const clap_host* host);   ///< asks for deactivate then activate
  void (*request_process)(const clap_host* host);   ///< asks to be activated and processed
  void (*request_callback)(const clap_host* host);  ///< schedules plugin on_main_thread
};
static_assert(CStruct<clap_host>);
static_assert(sizeof(clap_host) == 88);
static_assert(offsetof(clap_host, clap_version) == 0);
static_assert(offsetof(clap_host, host_data) == 16);
static_assert(offsetof(clap_host, name) == 24);
static_assert(offsetof(clap_host, vendor) == 32);
static_assert(offsetof(clap_host, url) == 40);
static_assert(offsetof(clap_host, version) == 48);
static_assert(offsetof(clap_host, get_extension) == 56);
static_assert(offsetof(clap_host, request_restart) == 64);
static_assert(offsetof(clap_host, request_process) == 72);
static_assert(offsetof(clap_host, request_callback) == 80);

}  // namespace orvane::clap::abi
