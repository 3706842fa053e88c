#pragma once
// Every main-thread entry point of the shell starts the same way: find the instance, make
// sure the host called at a time and on a thread where the call is allowed, and turn a
// refusal into one warning in the host's log, so host misuse reads the same whichever
// call it hit. With this, an entry point is one line around the work it does.

#include <cstdint>
#include <exception>
#include <expected>
#include <string>
#include <utility>

#include "clap/abi/plugin.h"
#include "clap/instance.h"
#include "clap/report.h"

namespace orvane::clap {

/// What a main-thread call needs beyond an instance.
enum class Needs : uint8_t {
  /// Calls that read only the product's static tables.
  Instance,
  /// Calls that use the instance's state, built by init.
  Init,
};

/// The instance for the main-thread call named `call` (e.g. "clap_plugin_params.get_value"),
/// or null after a warning in the host's log: no instance, not initialised when `needs`
/// asks for it, or a call off the host's main thread (when the host offers clap.thread-check).
Clap* enter_main(const abi::clap_plugin* plugin, const char* call, Needs needs) noexcept;

/// Reports an exception (`what`) that escaped the body of `call`; nothing may cross into the host.
void report_escaped(const Clap& clap, const char* call, const char* what) noexcept;

/// Runs `body(clap)` as the main-thread call `call`: its result, or `refused` when the call
/// is refused or the body throws.
template <class R, class F>
R on_main(const abi::clap_plugin* plugin, const char* call, Needs needs, R refused, F&& body) noexcept {
  Clap* clap = enter_main(plugin, call, needs);
  if (clap == nullptr) return refused;
  try {
    return std::forward<F>(body)(*clap);
  } catch (const std::exception& e) {
    report_escaped(*clap, call, e.what());
  } catch (...) {
    report_escaped(*clap, call, "unknown exception");
  }
  return refused;
}

/// `on_main` for calls that return nothing.
template <class F>
void on_main(const abi::clap_plugin* plugin, const char* call, Needs needs, F&& body) noexcept {
  (void)on_main(plugin, call, needs, false, [&](Clap& clap) {
    std::forward<F>(body)(clap);
    return true;
  });
}

/// For entry points that report a failure to the host: logs the error text of `result` as
/// an error and gives false, or gives true on success.
bool reported(const Clap& clap, const std::expected<void, std::string>& result) noexcept;

}  // namespace orvane::clap
