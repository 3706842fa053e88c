#pragma once
// Thread-check extension: lets a plug-in catch host calls arriving on the wrong thread.

#include <cstddef>

#include "clap/abi/host.h"

namespace orvane::clap::abi {

/// Extension id of clap_host_thread_check.
inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

/// Host side; may be called from any thread.
struct clap_host_thread_check {
  bool (*is_main_thread)(const clap_host* host);
  bool (*is_audio_thread)(const clap_host* host);
};
static_assert(CStruct<clap_host_thread_check>);
static_assert(sizeof(clap_host_thread_check) == 16);
static_assert(offsetof(clap_host_thread_check, is_main_thread) == 0);
static_assert(offsetof(clap_host_thread_check, is_audio_thread) == 8);

}  // namespace orvane::clap::abi
