#include "host/gui.h"

#include <fmt/format.h>
#include <signal.h>

#include <functional>
#include <span>
#include <vector>

#include "bridge/ring.h"
#include "host/file_identity.h"
#include "host/gui_session.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/live_audio.h"
#include "host/loaded_plugin.h"
#include "host/state_file.h"
#include "host/top_window.h"

namespace orvane::host {

namespace {

// Parameter events in flight from the audio thread: a drag sends a few a block, and the
// main thread empties the ring at least every timer tick.
constexpr size_t EVENT_RING = 4096;

// No output may land on a file the command reads, nor on the other output. The state may
// be saved back where it was loaded from: that is how settings carry from run to run.
std::expected<void, std::string> check_paths(const GuiRequest& request) {
  std::vector<NamedPath> inputs = {{"plug-in", request.plugin}};
  if (request.input) inputs.push_back({"input", *request.input});
  std::vector<NamedPath> outputs;
  if (request.screenshot) outputs.push_back({"screenshot", *request.screenshot});
  if (request.state_out) outputs.push_back({"--state-out file", *request.state_out});
  if (auto checked = check_outputs_spare_inputs(inputs, outputs); !checked) return checked;
  if (!request.state_in || !request.screenshot) return {};
  const NamedPath state_in{"--state-in file", *request.state_in};
  return check_outputs_spare_inputs(std::span(&state_in, 1), std::span(outputs).first(1));
}

}  // namespace

std::expected<void, std::string> run_gui(const GuiRequest& request) {
  // Step 1: SIGINT and SIGTERM are read by the event loop, so they must reach no other
  // thread: blocked here, before the host or plug-in starts any.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Step 2: everything that can be refused, before a window appears.
  if (auto checked = check_paths(request); !checked) return checked;
  LoopSound sound;
  if (request.input) {
    auto loaded = load_loop_sound(*request.input);
    if (!loaded) return std::unexpected(loaded.error());
    sound = std::move(*loaded);
  }
  auto window = TopWindow::open(LiveAudio::BLOCK, LiveAudio::BLOCK, "orvane-host");
  if (!window) return std::unexpected(window.error());
  auto loaded = load_plugin(request.plugin, request.state_in, request.preset);
  if (!loaded) return std::unexpected(loaded.error());
  Host& host = *loaded->host;
  PluginInstance& instance = loaded->instance;

  // Step 3: the session listens before the audio starts, so no request is missed.
  auto [to_main, from_audio] = bridge::make_ring<ParamEvent>(EVENT_RING);
  GuiSession session(host, instance, *window, std::move(from_audio));
  if (!instance.activate(LiveAudio::RATE, LiveAudio::BLOCK, LiveAudio::BLOCK)) {
    return std::unexpected("the plug-in could not be activated (see the messages above)");
  }
  LiveAudio audio(std::move(sound), instance.plugin(), host, std::move(to_main));
  const std::function<void()> stream = [&] { audio.run(); };
  instance.begin_audio_job(stream);

  // Step 4: the editor, until the window closes.
  if (request.host_menu) session.offer_context_menu(request.host_popup);
  auto ran = session.open_editor(request.scale, request.zoom);
  if (ran) ran = session.run(request.screenshot);

  // Step 5: down in the order a DAW takes it: editor, audio, activation; then the state.
  session.close_editor();
  audio.stop();
  instance.end_audio_job();
  instance.deactivate();
  session.drain();
  if (audio.dropped() > 0) fmt::print(stderr, "orvane-host: {} parameter events were lost\n", audio.dropped());
  if (audio.failed()) fmt::print(stderr, "orvane-host: the plug-in failed to process audio\n");
  // The state is the user's work, so it is saved however the session ended, also when
  // the display went away under it; that end is still reported as the failure it is.
  if (request.state_out) {
    auto pending = save_state_file(instance, *request.state_out);
    const auto saved = pending ? pending->commit() : std::unexpected(pending.error());
    if (!saved && ran) return saved;
    if (!saved) fmt::print(stderr, "orvane-host: {}\n", saved.error());
  }
  return ran;
}

}  // namespace orvane::host
