// "clap.timer-support": the host's 16 ms timer drives the editor on the main thread.

#include "clap/extensions.h"
#include "clap/instance.h"

namespace orvane::clap {
namespace {

void on_timer(const abi::clap_plugin* plugin, abi::clap_id) noexcept {
  Clap* clap = Clap::from(plugin);
  if (clap == nullptr || clap->main() == nullptr) return;
  MainThread& main = *clap->main();
  if (auto editor = main.editor.try_borrow_mut()) (*editor)->pump();
  main.request_flush_if_wanted();
  clap->report_pending();
}

constexpr abi::clap_plugin_timer_support TIMER_EXTENSION{&on_timer};

}  // namespace

const abi::clap_plugin_timer_support* timer_extension() noexcept { return &TIMER_EXTENSION; }

}  // namespace orvane::clap
