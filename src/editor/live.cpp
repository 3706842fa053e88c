#include "editor/live.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "bridge/words.h"
#include "core/trigger.h"

namespace orvane::editor {

Live::Live(const core::Layout& layout) : capture(CAPTURE, 0.0f) {
  for (const core::Control& control : layout.controls) {
    reads_scope = reads_scope || control.kind.tag == core::ControlKind::Tag::Scope;
    if (control.kind.tag != core::ControlKind::Tag::Meter) continue;
    MeterSlot& slot = meters.emplace_back();
    slot.control = control.id;
  }
}

void Live::update(bridge::TelemetryReader& reader, double now) {
  if (reads_scope) capture_scope(reader, now);

  if (const auto values = reader.engine_values(); values != engine_values) {
    engine_values = values;
    ++engine_value_changes;
  }

  // The frame reuses its storage once it has grown to the largest frame seen.
  if (reader.poll_frame()) {
    const std::span<const uint32_t> words = reader.frame();
    engine_frame.resize(words.size());
    std::ranges::transform(words, engine_frame.begin(), bridge::bits_float);
    ++engine_frames;
  }

  // Taking the peaks resets them, so every meter reads the same take.
  const bridge::Peaks main = reader.take_peaks();
  for (uint32_t k = 0; k < engine_peaks.size(); ++k) engine_peaks[k] = reader.take_engine_peaks(k);

  for (MeterSlot& slot : meters) {
    uint32_t channels = 0;
    std::array<float, 2> peaks{0.0f, 0.0f};
    if (slot.source == 0) {
      channels = main.count;
      peaks = main.values;
    } else if (slot.engine_meter < engine_peaks.size()) {
      channels = 2;
      peaks = {engine_peaks[slot.engine_meter].first, engine_peaks[slot.engine_meter].second};
    }
    // Measured against what the meter shows rather than against the previous tick: a
    // level creeping up by less than 0.05 dB a tick would otherwise never be shown.
    slot.ballistics.update(channels, peaks, meter_style, now);
    if (const core::MeterReading reading = slot.ballistics.reading(); core::visibly_moved(slot.shown, reading)) {
      slot.shown = reading;
      ++slot.changes;
    }
  }
}

void Live::capture_scope(bridge::TelemetryReader& reader, double now) {
  if (scope_taken && now - *scope_taken < scope_style.update_interval) return;
  // Nothing new in the ring (no audio is running) is no capture.
  if (!reader.scope(std::span<float, CAPTURE>(capture.data(), CAPTURE))) return;
  scope_taken = now;
  ++scope_captures;
  const size_t start = core::trigger(capture, FRAME, scope_style.trigger_threshold);
  const std::span<const float> window(capture.data() + start, FRAME);
  // Compared bit for bit, so a frame holding NaN is not new on every tick.
  if (scope_frame.size() == FRAME && std::memcmp(scope_frame.data(), window.data(), FRAME * sizeof(float)) == 0) return;
  scope_frame.assign(window.begin(), window.end());
  ++scope_changes;
}

}  // namespace orvane::editor
