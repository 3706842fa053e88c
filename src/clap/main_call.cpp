#include "clap/main_call.h"

#include <fmt/format.h>

#include "clap/host_extension.h"

namespace orvane::clap {
namespace {

void refuse(const abi::clap_host* host, const char* call, const char* why) noexcept {
  try {
    report_warning(host, fmt::format("{} called {}", call, why));
  } catch (...) {
    report_warning(host, call);  // out of memory: the call's name still says where
  }
}

}  // namespace

Clap* enter_main(const abi::clap_plugin* plugin, const char* call, Needs needs) noexcept {
  Clap* clap = Clap::from(plugin);
  if (clap == nullptr) return nullptr;  // no instance, so no host to tell
  const abi::clap_host* host = clap->host();
  const auto* threads = host_extension<abi::clap_host_thread_check>(host);
  if (threads != nullptr && threads->is_main_thread != nullptr && !threads->is_main_thread(host)) {
    refuse(host, call, "off the main thread");
    return nullptr;
  }
  if (needs == Needs::Init && clap->main() == nullptr) {
    refuse(host, call, "before init");
    return nullptr;
  }
  return clap;
}

void report_escaped(const Clap& clap, const char* call, const char* what) noexcept {
  try {
    report_error(clap.host(), fmt::format("{} failed: {}", call, what));
  } catch (...) {
    report_error(clap.host(), what);
  }
}

bool reported(const Clap& clap, const std::expected<void, std::string>& result) noexcept {
  if (result) return true;
  report_error(clap.host(), result.error());
  return false;
}

}  // namespace orvane::clap
