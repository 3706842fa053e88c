#pragma once
// A host extension is asked for by its id and cast to its table; pairing each table type
// with its id here means no caller can cast an id to the wrong table.

#include "clap/abi/ext/context_menu.h"
#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/log.h"
#include "clap/abi/ext/params.h"
#include "clap/abi/ext/preset_load.h"
#include "clap/abi/ext/thread_check.h"
#include "clap/abi/ext/timer_support.h"
#include "clap/abi/host.h"

namespace orvane::clap {

/// The id under which a host offers the extension table T.
template <class T>
struct HostExtensionId;
template <>
struct HostExtensionId<abi::clap_host_log> {
  static constexpr const char* ID = abi::CLAP_EXT_LOG;
};
template <>
struct HostExtensionId<abi::clap_host_params> {
  static constexpr const char* ID = abi::CLAP_EXT_PARAMS;
};
template <>
struct HostExtensionId<abi::clap_host_thread_check> {
  static constexpr const char* ID = abi::CLAP_EXT_THREAD_CHECK;
};
template <>
struct HostExtensionId<abi::clap_host_timer_support> {
  static constexpr const char* ID = abi::CLAP_EXT_TIMER_SUPPORT;
};
template <>
struct HostExtensionId<abi::clap_host_gui> {
  static constexpr const char* ID = abi::CLAP_EXT_GUI;
};
template <>
struct HostExtensionId<abi::clap_host_context_menu> {
  static constexpr const char* ID = abi::CLAP_EXT_CONTEXT_MENU;
};

template <>
struct HostExtensionId<abi::clap_host_preset_load> {
  static constexpr const char* ID = abi::CLAP_EXT_PRESET_LOAD;
};

/// The host's table of extension T, or null when the host (or its get_extension) is missing.
template <class T>
const T* host_extension(const abi::clap_host* host) noexcept {
  if (host == nullptr || host->get_extension == nullptr) return nullptr;
  return static_cast<const T*>(host->get_extension(host, HostExtensionId<T>::ID));
}

}  // namespace orvane::clap
