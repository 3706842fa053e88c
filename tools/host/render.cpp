#include "host/render.h"

#include <fmt/format.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "clap/abi/ext/params.h"
#include "host/audio_block.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/plugin_file.h"
#include "host/state_file.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

constexpr uint32_t MAX_BLOCK = 16384;
constexpr int MAX_RATE = 768000;

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using SoundFile = std::unique_ptr<SNDFILE, SndfileCloser>;

std::optional<double> read_number(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A parameter by the name its plug-in gives it (letter case ignored).
struct ParamRef {
  abi::clap_id id;
  std::string name;
};

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::expected<ParamRef, std::string> find_param(const PluginInstance& instance, std::string_view name) {
  const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  if (params == nullptr) return std::unexpected("the plug-in has no parameters");
  std::vector<std::string> known;
  for (uint32_t i = 0; i < params->count(instance.plugin()); ++i) {
    abi::clap_param_info info{};
    if (!params->get_info(instance.plugin(), i, &info)) continue;
    if (lower(info.name) == lower(name)) return ParamRef{info.id, info.name};
    known.emplace_back(info.name);
  }
  return std::unexpected(fmt::format("unknown parameter \"{}\" (known: {})", name, fmt::join(known, ", ")));
}

// A value as a user writes it: a plain number, or text the plug-in reads ("Mono", "250ms").
std::expected<double, std::string> read_value(const PluginInstance& instance, const ParamRef& param,
                                              const std::string& text) {
  if (const auto number = read_number(text)) return *number;
  const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  double value = 0;
  if (params->text_to_value(instance.plugin(), param.id, text.c_str(), &value)) return value;
  return std::unexpected(fmt::format("\"{}\" is not a value for {}", text, param.name));
}

struct TimedValue {
  int64_t frame;
  abi::clap_id id;
  double value;
};

// The output is written beside its final name and renamed into place only when complete.
class PendingOutput {
 public:
  explicit PendingOutput(std::string final_path)
      : final_(std::move(final_path)),
        temp_((std::filesystem::path(final_).parent_path() /
               fmt::format(".{}.{}.partial", std::filesystem::path(final_).filename().string(), getpid()))
                  .string()) {}
  ~PendingOutput() {
    if (!committed_) std::remove(temp_.c_str());
  }
  const std::string& temp() const { return temp_; }
  std::expected<void, std::string> commit() {
    if (std::rename(temp_.c_str(), final_.c_str()) != 0) {
      return std::unexpected(fmt::format("cannot write {}: {}", final_, std::strerror(errno)));
    }
    committed_ = true;
    return {};
  }

 private:
  std::string final_;
  std::string temp_;
  bool committed_ = false;
};

void show_progress(int64_t done, int64_t total) {
  const double fraction = total > 0 ? std::min(1.0, static_cast<double>(done) / static_cast<double>(total)) : 1.0;
  constexpr int WIDTH = 40;
  const int filled = static_cast<int>(fraction * WIDTH);
  fmt::print(stderr, "\r[{}{}] {:3.0f}%", std::string(static_cast<size_t>(filled), '#'),
             std::string(static_cast<size_t>(WIDTH - filled), '.'), fraction * 100.0);
  std::fflush(stderr);
}

}  // namespace

std::expected<RenderRequest, std::string> parse_render_args(std::span<char* const> args) {
  RenderRequest request;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    auto next = [&]() -> std::expected<std::string, std::string> {
      if (i + 1 >= args.size()) return std::unexpected(fmt::format("{} needs a value", arg));
      return std::string(args[++i]);
    };
    if (arg == "--set" || arg == "--automate") {
      auto value = next();
      if (!value) return std::unexpected(value.error());
      const size_t eq = value->find('=');
      if (eq == std::string::npos || eq == 0) return std::unexpected(fmt::format("{} takes NAME=VALUE, not \"{}\"", arg, *value));
      std::string name = value->substr(0, eq);
      std::string rest = value->substr(eq + 1);
      if (arg == "--set") {
        request.sets.emplace_back(std::move(name), std::move(rest));
        continue;
      }
      std::vector<AutomationPoint> points;
      size_t start = 0;
      while (start <= rest.size()) {
        const size_t comma = std::min(rest.find(',', start), rest.size());
        const std::string point = rest.substr(start, comma - start);
        const size_t at = point.rfind('@');
        const auto seconds = at == std::string::npos ? std::nullopt : read_number(std::string_view(point).substr(at + 1));
        if (!seconds || *seconds < 0) {
          return std::unexpected(fmt::format("--automate takes NAME=VALUE@SECONDS[,VALUE@SECONDS...], not \"{}\"", point));
        }
        points.push_back({point.substr(0, at), *seconds});
        start = comma + 1;
      }
      request.automations.emplace_back(std::move(name), std::move(points));
    } else if (arg == "--block") {
      auto value = next();
      if (!value) return std::unexpected(value.error());
      const auto n = read_number(*value);
      if (!n || *n < 1 || *n > MAX_BLOCK || std::floor(*n) != *n) {
        return std::unexpected(fmt::format("--block takes a whole number from 1 to {}, not \"{}\"", MAX_BLOCK, *value));
      }
      request.block = static_cast<uint32_t>(*n);
    } else if (arg == "--state-in" || arg == "--state-out") {
      auto value = next();
      if (!value) return std::unexpected(value.error());
      (arg == "--state-in" ? request.state_in : request.state_out) = *value;
    } else if (arg.starts_with("--")) {
      return std::unexpected(fmt::format("unknown option {}", arg));
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.size() != 3) return std::unexpected("render takes PLUGIN IN.wav OUT.wav");
  request.plugin = positional[0];
  request.input = positional[1];
  request.output = positional[2];
  return request;
}

std::expected<void, std::string> render(const RenderRequest& request) {
  // Step 1: the input, checked before anything is loaded or written.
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
  auto file = PluginFile::open(request.plugin);
  if (!file) return std::unexpected(file.error());
  Host host;
  host.set_echo_log(true);
  auto instance = PluginInstance::create(*file, host);
  if (!instance) return std::unexpected(instance.error());

  if (request.state_in) {
    if (auto loaded = load_state_file(*instance, *request.state_in); !loaded) return loaded;
  }

  EventList set_events;
  for (const auto& [name, text] : request.sets) {
    const auto param = find_param(*instance, name);
    if (!param) return std::unexpected(param.error());
    const auto value = read_value(*instance, *param, text);
    if (!value) return std::unexpected(value.error());
    set_events.push_value(0, param->id, *value);
  }
  std::vector<TimedValue> timeline;
  for (const auto& [name, points] : request.automations) {
    const auto param = find_param(*instance, name);
    if (!param) return std::unexpected(param.error());
    for (const auto& point : points) {
      const auto value = read_value(*instance, *param, point.value);
      if (!value) return std::unexpected(value.error());
      timeline.push_back({std::llround(point.seconds * in_info.samplerate), param->id, *value});
    }
  }
  std::stable_sort(timeline.begin(), timeline.end(), [](const TimedValue& a, const TimedValue& b) { return a.frame < b.frame; });

  // Values set by name reach the plug-in through the parameter flush, before activation.
  if (set_events.size() > 0) {
    const auto* params = instance->extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
    EventList ignored;
    params->flush(instance->plugin(), set_events.input(), ignored.output());
  }

  // Step 3: the output, under a temporary name until it is complete.
  PendingOutput pending(request.output);
  SF_INFO out_info{};
  out_info.samplerate = in_info.samplerate;
  out_info.channels = in_info.channels;
  out_info.format = SF_FORMAT_WAV | (in_info.format & SF_FORMAT_SUBMASK);
  if (!sf_format_check(&out_info)) out_info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SoundFile out(sf_open(pending.temp().c_str(), SFM_WRITE, &out_info));
  if (!out) return std::unexpected(fmt::format("cannot write {}: {}", request.output, sf_strerror(nullptr)));
  sf_command(out.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

  // Step 4: the audio, block by block, with automation at its sample.
  if (!instance->activate(in_info.samplerate, 1, request.block)) {
    return std::unexpected("the plug-in could not be activated (see the messages above)");
  }
  AudioBlock block(channels, channels, request.block);
  std::vector<float> interleaved(static_cast<size_t>(request.block) * channels);
  size_t next_event = 0;
  int64_t position = 0;
  for (;;) {
    const sf_count_t read = sf_readf_float(in.get(), interleaved.data(), request.block);
    if (read <= 0) break;
    const auto frames = static_cast<uint32_t>(read);
    for (uint32_t c = 0; c < channels; ++c) {
      for (uint32_t i = 0; i < frames; ++i) block.in(c)[i] = interleaved[i * channels + c];
    }
    block.in_events.clear();
    for (; next_event < timeline.size() && timeline[next_event].frame < position + frames; ++next_event) {
      const auto& e = timeline[next_event];
      block.in_events.push_value(static_cast<uint32_t>(std::max<int64_t>(0, e.frame - position)), e.id, e.value);
    }
    if (instance->process(block.process(frames)) == abi::CLAP_PROCESS_ERROR) {
      instance->deactivate();
      return std::unexpected("the plug-in failed to process audio (see the messages above)");
    }
    for (uint32_t c = 0; c < channels; ++c) {
      for (uint32_t i = 0; i < frames; ++i) interleaved[i * channels + c] = block.out(c)[i];
    }
    if (sf_writef_float(out.get(), interleaved.data(), frames) != frames) {
      instance->deactivate();
      return std::unexpected(fmt::format("cannot write {}: {}", request.output, sf_strerror(out.get())));
    }
    position += frames;
    if (request.progress) show_progress(position, in_info.frames);
  }
  if (request.progress) fmt::print(stderr, "\n");
  instance->deactivate();

  if (request.state_out) {
    if (auto saved = save_state_file(*instance, *request.state_out); !saved) return saved;
  }
  out.reset();  // flushes the header
  return pending.commit();
}

}  // namespace orvane::host
