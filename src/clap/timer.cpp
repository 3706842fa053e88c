// "clap.timer-support": the host's 16 ms timer drives the editor on the main thread, and
// brings it the modulation the audio side heard.

#include "clap/extensions.h"
#include "clap/instance.h"
#include "clap/main_call.h"
#include "clap/preset_load.h"

namespace orvane::clap {
namespace {

// The amounts the audio side last heard, for the editor to draw.
void take_modulation(const Shared& shared, editor::HostMarks& marks) {
  marks.modulation.resize(shared.modulation.size());
  for (size_t i = 0; i < shared.modulation.size(); ++i) {
    marks.modulation[i] = shared.modulation[i].load(std::memory_order_relaxed);
  }
}

void on_timer(const abi::clap_plugin* plugin, abi::clap_id) noexcept {
  on_main(plugin, "clap_plugin_timer_support.on_timer", Needs::init, [](Clap& clap) {
    MainThread& main = *clap.main();
    if (auto editor = main.pumped_editor()) take_modulation(*clap.shared(), (*editor)->host_marks);
    if (main.window) main.window->tick();
    main.request_flush_if_wanted();
    tell_loaded_preset(clap);
    clap.report_pending();
  });
}

constexpr abi::clap_plugin_timer_support TIMER_EXTENSION{&on_timer};

}  // namespace

const abi::clap_plugin_timer_support* timer_extension() noexcept { return &TIMER_EXTENSION; }

}  // namespace orvane::clap
