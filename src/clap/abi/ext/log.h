#pragma once
// Log extension: messages the host shows or files alongside its own.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"

namespace orvane::clap::abi {

/// Extension id of clap_host_log.
inline constexpr char CLAP_EXT_LOG[] = "clap.log";

/// Severity of a log message.
using clap_log_severity = int32_t;

/// Developer detail.
inline constexpr clap_log_severity CLAP_LOG_DEBUG = 0;
/// Ordinary information.
inline constexpr clap_log_severity CLAP_LOG_INFO = 1;
/// Something went wrong but work continues.
inline constexpr clap_log_severity CLAP_LOG_WARNING = 2;
/// An operation failed.
inline constexpr clap_log_severity CLAP_LOG_ERROR = 3;
/// The plug-in cannot continue.
inline constexpr clap_log_severity CLAP_LOG_FATAL = 4;
/// The host broke the ABI's rules (for example a call on the wrong thread).
inline constexpr clap_log_severity CLAP_LOG_HOST_MISBEHAVING = 5;
/// The plug-in broke the ABI's rules (reported by a layer in between).
inline constexpr clap_log_severity CLAP_LOG_PLUGIN_MISBEHAVING = 6;

/// Host side; may be called from any thread.
struct clap_host_log {
  void (*log)(const clap_host* host, clap_log_severity severity, const char* msg);
};
static_assert(CStruct<clap_host_log>);
static_assert(sizeof(clap_host_log) == 8);
static_assert(offsetof(clap_host_log, log) == 0);

}  // namespace orvane::clap::abi
