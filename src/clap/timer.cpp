// "clap.timer-support": the host's 16 ms timer drives the editor on the main thread
// while it keeps time (the window's own timer covers for it when it does not), and brings
// it the modulation the audio side heard.

#include "clap/extensions.h"
#include "clap/instance.h"
#include "clap/main_call.h"
#include "clap/preset_load.h"

namespace orvane::clap {
namespace {

// The amounts the audio side last heard, for the editor to draw.
void take_modulation(const Shared& shared, editor::EditorState& editor) {
  for (size_t i = 0; i < shared.modulation.size(); ++i) {
    editor.set_modulation(static_cast<uint32_t>(i), shared.modulation[i].load(std::memory_order_relaxed));
  }
}

void on_timer(const abi::clap_plugin* plugin, abi::clap_id) noexcept {
  on_main(plugin, "clap_plugin_timer_support.on_timer", Needs::Init, [](Clap& clap) {
    MainThread& main = *clap.main();
    // The amounts first, so the tick below draws them; it takes the host's changes in
    // itself, once per tick.
    if (auto editor = main.editor.try_borrow_mut()) take_modulation(*clap.shared(), **editor);
    if (!main.window || !main.window->tick()) (void)main.pumped_editor();
    main.take_editor_requests();
    main.request_flush_if_wanted();
    tell_loaded_preset(clap);
    clap.report_pending();
  });
}

constexpr abi::clap_plugin_timer_support TIMER_EXTENSION{&on_timer};

}  // namespace

const abi::clap_plugin_timer_support* timer_extension() noexcept { return &TIMER_EXTENSION; }

}  // namespace orvane::clap
