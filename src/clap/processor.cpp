#include "clap/processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bridge/denormal_guard.h"

namespace orvane::clap {
namespace {

constexpr const char* EXPECTED_F32 = "expected f32 audio";
constexpr const char* MISSING_BUFFERS = "audio port has channels but no buffers";

// What a port offers: its 32-bit channels, or the reason it cannot be used.
const char* check_port(const abi::clap_audio_buffer& port) noexcept {
  if (port.channel_count == 0 || port.data32 != nullptr) return nullptr;
  return port.data64 != nullptr ? EXPECTED_F32 : MISSING_BUFFERS;
}

// Whether `frames` samples at `a` and at `b` share any memory.
bool overlap(const float* a, const float* b, uint32_t frames) noexcept {
  const auto x = reinterpret_cast<uintptr_t>(a);
  const auto y = reinterpret_cast<uintptr_t>(b);
  const uintptr_t bytes = sizeof(float) * uintptr_t{frames};
  return x < y + bytes && y < x + bytes;
}

// The first in-events index whose time differs from `from`'s, or `size`.
uint32_t group_end(const abi::clap_input_events* in, uint32_t from, uint32_t size) noexcept {
  const uint32_t time = in->get(in, from)->time;
  uint32_t i = from + 1;
  while (i < size) {
    const abi::clap_event_header* e = in->get(in, i);
    if (e == nullptr || e->time != time) break;
    ++i;
  }
  return i;
}

}  // namespace

uint32_t event_count(const abi::clap_input_events* in) noexcept {
  return (in == nullptr || in->size == nullptr || in->get == nullptr) ? 0 : in->size(in);
}

std::optional<std::pair<uint32_t, float>> param_value(const Shared& shared, std::span<const model::ParamSpec> table,
                                                      const abi::clap_event_header* event) noexcept {
  if (event == nullptr || event->space_id != abi::CLAP_CORE_EVENT_SPACE_ID ||
      event->type != abi::CLAP_EVENT_PARAM_VALUE || event->size < sizeof(abi::clap_event_param_value)) {
    return std::nullopt;
  }
  const auto* value = reinterpret_cast<const abi::clap_event_param_value*>(event);
  if (value->param_id == abi::CLAP_INVALID_ID) return std::nullopt;
  // No parameter holds a NaN or an infinity, and the engine, the bridge and the model would
  // each read one differently; dropped here, every reader keeps the last real value.
  if (!std::isfinite(value->value)) return std::nullopt;
  const auto index = shared.params.index(value->param_id);
  if (!index || *index >= table.size()) return std::nullopt;
  return std::pair{*index, table[*index].clamp(static_cast<float>(value->value))};
}

bool is_modulatable(const model::ParamSpec& param_spec) noexcept {
  return param_spec.automatable && !param_spec.kind.is_discrete();
}

std::optional<std::pair<uint32_t, float>> param_mod(const Shared& shared, std::span<const model::ParamSpec> table,
                                                    const abi::clap_event_header* event) noexcept {
  if (event == nullptr || event->space_id != abi::CLAP_CORE_EVENT_SPACE_ID ||
      event->type != abi::CLAP_EVENT_PARAM_MOD || event->size < sizeof(abi::clap_event_param_mod)) {
    return std::nullopt;
  }
  const auto* mod = reinterpret_cast<const abi::clap_event_param_mod*>(event);
  if (mod->param_id == abi::CLAP_INVALID_ID || !std::isfinite(mod->amount)) return std::nullopt;
  const auto index = shared.params.index(mod->param_id);
  if (!index || *index >= table.size() || !is_modulatable(table[*index])) return std::nullopt;
  return std::pair{*index, static_cast<float>(mod->amount)};
}

Processor::Processor(std::unique_ptr<ModulatedEngine> engine, shell::Link link, Shared& shared,
                     std::span<const model::ParamSpec> table) noexcept
    : engine_(std::move(engine)), link_(std::move(link)), shared_(shared), table_(table) {}

void Processor::apply(uint32_t index, float value) noexcept {
  engine_->set_param(index, value);
  link_.end().publish_host(index, value);
}

void Processor::apply_event(const abi::clap_event_header* event) noexcept {
  if (const auto value = param_value(shared_, table_, event)) {
    apply(value->first, value->second);
  } else if (const auto mod = param_mod(shared_, table_, event)) {
    // Heard only: the bridge, the model and the host keep the base value.
    engine_->set_modulation(mod->first, mod->second);
  }
}

void Processor::apply_all(const abi::clap_input_events* in) noexcept {
  const uint32_t size = event_count(in);
  for (uint32_t i = 0; i < size; ++i) apply_event(in->get(in, i));
  engine_->publish(shared_.modulation);
}

void Processor::flush(const abi::clap_input_events* in, const abi::clap_output_events* out) noexcept {
  const bridge::DenormalGuard guard;
  LinkEvents events(table_, out);
  link_.ui_to_host(events, engine_.get());
  apply_all(in);
}

abi::clap_process_status Processor::fail(const char* text) noexcept {
  // Logging may allocate or lock; the main thread reports the text for us.
  shared_.pending_error.store(text, std::memory_order_release);
  return abi::CLAP_PROCESS_ERROR;
}

void Processor::run_engine(const float* const* sources, float* const* channels, uint32_t n, uint32_t start,
                           uint32_t end) noexcept {
  if (end <= start) return;
  const float* from[2] = {nullptr, nullptr};
  float* to[2] = {nullptr, nullptr};
  for (uint32_t c = 0; c < n; ++c) {
    from[c] = sources[c] + start;
    to[c] = channels[c] + start;
  }
  engine_->process_into(from, to, n, end - start);
}

abi::clap_process_status Processor::process(const abi::clap_process& p) noexcept {
  // Step 1: denormals flushed for the whole call.
  const bridge::DenormalGuard guard;

  // Step 2: the editor's edits reach the engine and the host before any audio.
  LinkEvents events(table_, p.out_events);
  link_.ui_to_host(events, engine_.get());

  // Step 3: an events-only call.
  if (p.audio_inputs_count == 0 && p.audio_outputs_count == 0) {
    apply_all(p.in_events);
    return abi::CLAP_PROCESS_CONTINUE;
  }

  // Step 4: buffer checks on the main ports.
  const abi::clap_audio_buffer* input = (p.audio_inputs_count > 0 && p.audio_inputs) ? &p.audio_inputs[0] : nullptr;
  abi::clap_audio_buffer* output = (p.audio_outputs_count > 0 && p.audio_outputs) ? &p.audio_outputs[0] : nullptr;
  for (const abi::clap_audio_buffer* port : {input, static_cast<const abi::clap_audio_buffer*>(output)}) {
    if (port == nullptr) continue;
    if (const char* problem = check_port(*port)) return fail(problem);
  }

  // Step 5: up to two output channels and the input each one is made from; silence where
  // a channel has no input.
  const uint32_t frames = p.frames_count;
  float* channels[2] = {nullptr, nullptr};
  const float* sources[2] = {nullptr, nullptr};
  uint32_t n = 0;
  if (output != nullptr) {
    for (uint32_t i = 0; i < output->channel_count && n < 2; ++i) {
      float* out = output->data32[i];
      if (out == nullptr) continue;
      sources[n] = (input != nullptr && i < input->channel_count) ? input->data32[i] : nullptr;
      channels[n++] = out;
    }
  }

  // Step 6: the engine reads the host's input while it writes the output, unless an output
  // shares memory with an input other than its own whole buffer; then every output is filled
  // first and processed in place, so no channel reads samples another has already written.
  bool apart = true;
  for (uint32_t c = 0; c < n; ++c) {
    for (uint32_t k = 0; k < n; ++k) {
      if (sources[k] != nullptr && !(k == c && sources[k] == channels[c]) && overlap(channels[c], sources[k], frames)) {
        apart = false;
      }
    }
  }
  for (uint32_t c = 0; c < n; ++c) {
    if (sources[c] == nullptr) {
      std::fill_n(channels[c], frames, 0.0f);
      sources[c] = channels[c];
    } else if (!apart && sources[c] != channels[c]) {
      std::memmove(channels[c], sources[c], sizeof(float) * frames);
      sources[c] = channels[c];
    }
  }

  // Step 7: sample-accurate automation and modulation: each group of same-time events
  // applies, then the audio up to the next group runs. Events at or past the block end still apply.
  const uint32_t size = event_count(p.in_events);
  uint32_t cursor = 0;
  for (uint32_t i = 0; i < size;) {
    const abi::clap_event_header* first = p.in_events->get(p.in_events, i);
    if (first == nullptr) {
      ++i;
      continue;
    }
    const uint32_t time = std::min(first->time, frames);
    run_engine(sources, channels, n, cursor, time);
    cursor = std::max(cursor, time);
    const uint32_t end = group_end(p.in_events, i, size);
    for (; i < end; ++i) apply_event(p.in_events->get(p.in_events, i));
  }
  run_engine(sources, channels, n, cursor, frames);
  engine_->publish(shared_.modulation);

  // Step 8: telemetry describes the processed output.
  link_.end().telemetry().write_block(channels, n, frames, engine_.get());
  return abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET;
}

}  // namespace orvane::clap
