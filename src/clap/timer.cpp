// "clap.timer-support": the host's 16 ms timer drives the editor on the main thread
// while it keeps time; the window's own timer covers for it when it does not.

#include "clap/extensions.h"
#include "clap/instance.h"
#include "clap/main_call.h"

namespace orvane::clap {
namespace {

void on_timer(const abi::clap_plugin* plugin, abi::clap_id) noexcept {
  on_main(plugin, "clap_plugin_timer_support.on_timer", Needs::init, [](Clap& clap) {
    MainThread& main = *clap.main();
    // The open editor's tick takes the host's changes in itself, once per tick.
    if (!main.window || !main.window->tick()) (void)main.pumped_editor();
    main.request_flush_if_wanted();
    clap.report_pending();
  });
}

constexpr abi::clap_plugin_timer_support TIMER_EXTENSION{&on_timer};

}  // namespace

const abi::clap_plugin_timer_support* timer_extension() noexcept { return &TIMER_EXTENSION; }

}  // namespace orvane::clap
