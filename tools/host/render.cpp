#include "host/render.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "clap/abi/ext/params.h"
#include "host/events.h"
#include "host/file_identity.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/loaded_plugin.h"
#include "host/param_by_name.h"
#include "host/pending_file.h"
#include "host/render_loop.h"
#include "host/sound_file.h"
#include "host/state_file.h"
#include "host/timeline.h"
#include "host/typed_value.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

constexpr int MAX_RATE = 768000;
// Progress is redrawn this often (in hundredths of the file), so the audio thread wakes
// the main thread about a hundred times a render, not once a block.
constexpr int64_t PROGRESS_STEPS = 100;

void show_progress(int64_t done, int64_t total) {
  const double fraction = total > 0 ? std::min(1.0, static_cast<double>(done) / static_cast<double>(total)) : 1.0;
  constexpr int WIDTH = 40;
  const int filled = static_cast<int>(fraction * WIDTH);
  fmt::print(stderr, "\r[{}{}] {:3.0f}%", std::string(static_cast<size_t>(filled), '#'),
             std::string(static_cast<size_t>(WIDTH - filled), '.'), fraction * 100.0);
  std::fflush(stderr);
}

// No output may land on a file the render reads, nor on the other output. The state may
// be saved back where it was loaded from: that is how settings carry from run to run.
std::expected<void, std::string> check_paths(const RenderRequest& request) {
  std::vector<NamedPath> inputs = {{"plug-in", request.plugin}, {"input", request.input}};
  std::vector<NamedPath> outputs = {{"output", request.output}};
  if (request.state_out) outputs.push_back({"--state-out file", *request.state_out});
  if (auto checked = check_outputs_spare_inputs(inputs, outputs); !checked) return checked;
  if (!request.state_in) return {};
  inputs.push_back({"--state-in file", *request.state_in});
  return check_outputs_spare_inputs(inputs, std::span(outputs).first(1));
}

// The automation and modulation of the request on the input's frame axis.
std::expected<void, std::string> build_timeline(const PluginInstance& instance, const RenderRequest& request,
                                                double rate, Timeline& timeline) {
  for (const auto& [name, points] : request.automations) {
    const auto param = find_param(instance, name);
    if (!param) return std::unexpected(param.error());
    for (const auto& point : points) {
      if (!std::isfinite(point.seconds) || point.seconds < 0) {
        return std::unexpected(fmt::format("automation time {} for {} is not a time in the file", point.seconds, param->name));
      }
      const auto value = read_value(instance, *param, point.value);
      if (!value) return std::unexpected(value.error());
      timeline.add(frame_at(point.seconds, rate), param->id, *value);
    }
  }
  for (const auto& [name, points] : request.modulations) {
    const auto param = find_param(instance, name);
    if (!param) return std::unexpected(param.error());
    for (const auto& point : points) {
      if (!std::isfinite(point.seconds) || point.seconds < 0) {
        return std::unexpected(fmt::format("modulation time {} for {} is not a time in the file", point.seconds, param->name));
      }
      const auto amount = read_number(point.value);
      if (!amount) {
        return std::unexpected(fmt::format("modulation of {} takes an amount in plain units, not \"{}\"", param->name,
                                           point.value));
      }
      timeline.add_mod(frame_at(point.seconds, rate), param->id, *amount);
    }
  }
  timeline.sort();
  return {};
}

// Values set by name reach the plug-in through the parameter flush, before activation.
std::expected<void, std::string> apply_sets(const PluginInstance& instance, const RenderRequest& request) {
  EventList set_events;
  for (const auto& [name, text] : request.sets) {
    const auto param = find_param(instance, name);
    if (!param) return std::unexpected(param.error());
    const auto value = read_value(instance, *param, text);
    if (!value) return std::unexpected(value.error());
    set_events.push_value(0, param->id, *value);
  }
  if (set_events.size() == 0) return {};
  const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  EventList ignored;
  params->flush(instance.plugin(), set_events.input(), ignored.output());
  return {};
}

}  // namespace

std::expected<void, std::string> render(const RenderRequest& request) {
  // Step 1: the input, checked before anything is loaded or written.
  if (auto checked = check_paths(request); !checked) return checked;
  SF_INFO in_info{};
  SoundFile in(sf_open(request.input.c_str(), SFM_READ, &in_info));
  if (!in) return std::unexpected(fmt::format("cannot read {}: {}", request.input, sf_strerror(nullptr)));
  if (in_info.channels < 1 || in_info.channels > 2) {
    return std::unexpected(fmt::format("{} has {} channels; only mono and stereo files can be rendered", request.input,
                                       in_info.channels));
  }
  if (in_info.samplerate < 1 || in_info.samplerate > MAX_RATE) {
    return std::unexpected(fmt::format("{} has an unsupported sample rate of {} Hz", request.input, in_info.samplerate));
  }
  const auto channels = static_cast<uint32_t>(in_info.channels);

  // Step 2: the plug-in, its values and automation resolved by name.
  auto loaded = load_plugin(request.plugin, request.state_in, request.preset);
  if (!loaded) return std::unexpected(loaded.error());
  Host& host = *loaded->host;
  PluginInstance& instance = loaded->instance;
  if (auto set = apply_sets(instance, request); !set) return set;
  Timeline timeline;
  if (auto built = build_timeline(instance, request, in_info.samplerate, timeline); !built) return built;

  // Step 3: the output, under a temporary name until it is complete.
  auto pending = PendingFile::create(request.output);
  if (!pending) return std::unexpected(pending.error());
  SF_INFO out_info{};
  out_info.samplerate = in_info.samplerate;
  out_info.channels = in_info.channels;
  out_info.format = SF_FORMAT_WAV | (in_info.format & SF_FORMAT_SUBMASK);
  if (!sf_format_check(&out_info)) out_info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  auto out = write_sound(*pending, out_info);
  if (!out) return std::unexpected(out.error());
  sf_command(out->get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

  // Step 4: the audio, all of it in one job on the audio thread; meanwhile this thread
  // answers the plug-in's main-thread requests and draws the progress.
  if (!instance.activate(in_info.samplerate, 1, request.block)) {
    return std::unexpected("the plug-in could not be activated (see the messages above)");
  }
  RenderLoop loop(in.get(), out->get(), channels, request.block, instance.plugin(), timeline);
  const int64_t total = in_info.frames;
  const int64_t wake_every = request.progress ? std::max<int64_t>(1, total / PROGRESS_STEPS) : 0;
  RenderLoop::End end = RenderLoop::End::Finished;
  instance.run_serving([&] { end = loop.run(&host, wake_every); },
                        [&] {
                          if (request.progress) show_progress(loop.frames_done(), total);
                        });
  if (request.progress) fmt::print(stderr, "\n");
  instance.deactivate();
  if (end == RenderLoop::End::ProcessFailed) {
    return std::unexpected("the plug-in failed to process audio (see the messages above)");
  }
  if (end == RenderLoop::End::WriteFailed) {
    return std::unexpected(fmt::format("cannot write {}: {}", request.output, sf_strerror(out->get())));
  }

  // Step 5: the state beside its name, then the audio in place, then the state: a state
  // file never appears for a render that failed.
  std::optional<PendingFile> state;
  if (request.state_out) {
    auto saved = save_state_file(instance, *request.state_out);
    if (!saved) return std::unexpected(saved.error());
    state.emplace(std::move(*saved));
  }
  if (auto finished = finish_sound(std::move(*out), *pending); !finished) return finished;
  if (auto committed = pending->commit(); !committed) return committed;
  if (state) return state->commit();
  return {};
}

}  // namespace orvane::host
