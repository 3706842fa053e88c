#pragma once
// The editor's side of the engine's telemetry. Every view tick takes the newest scope
// samples, peaks and engine values from the telemetry reader, runs each meter's ballistics
// on the tick's clock and counts what changed; the live widgets compare those counters with
// what they last drew, so a steady picture costs no repaint. The scope is read only when the
// layout has a scope control to show it: each read copies the whole ring and keeps the audio
// side writing it. The record lives in the editor state, so it keeps its history while no
// window is open.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bridge/telemetry.h"
#include "core/ballistics.h"
#include "core/control.h"
#include "core/layout.h"
#include "core/meter_style.h"
#include "core/widgets/scope.h"

namespace orvane::editor {

/// The state of one meter control.
struct MeterSlot {
  /// 0: the main peak pair; otherwise the engine meter `engine_meter`.
  uint8_t source = 0;
  uint64_t engine_meter = 0;
  core::Ballistics ballistics;
  /// What the meter shows: the ballistics as of their last visible change.
  core::MeterReading shown;
  /// Counts the changes of `shown`.
  uint64_t changes = 0;
  core::ControlId control = 0;
};

/// Scope, meters and engine values as the editor last read them.
class Live {
 public:
  /// Raw scope samples taken per capture.
  static constexpr size_t CAPTURE = bridge::TelemetryLayout::SCOPE_LEN;
  /// Samples shown from the trigger point on.
  static constexpr size_t FRAME = 1024;

  /// One meter slot per meter control of `layout`, in layout order, reading the main peaks;
  /// the scope is read when `layout` has a scope control.
  explicit Live(const core::Layout& layout);

  /// The telemetry step of a view tick at clock time `now` (ms).
  void update(bridge::TelemetryReader& reader, double now);

  /// When the scope was last captured.
  std::optional<double> scope_taken;
  /// The shown scope window: FRAME samples starting at the trigger point.
  std::vector<float> scope_frame;
  std::vector<MeterSlot> meters;
  /// The latest engine frame, as floats.
  std::vector<float> engine_frame;
  core::ScopeStyle scope_style;
  /// Scratch for the raw samples of a capture.
  std::vector<float> capture;
  core::MeterStyle meter_style;
  /// Counts the changes of `scope_frame`.
  uint64_t scope_changes = 0;
  uint64_t scope_captures = 0;
  /// The latest peak pair of each engine meter, linear.
  std::array<std::pair<float, float>, bridge::TelemetryLayout::METER_COUNT> engine_peaks{};
  std::array<float, bridge::TelemetryLayout::VALUE_COUNT> engine_values{};
  uint64_t engine_value_changes = 0;
  uint64_t engine_frames = 0;
  /// Whether a control shows the scope, so that it is worth reading.
  bool reads_scope = false;

 private:
  void capture_scope(bridge::TelemetryReader& reader, double now);
};

}  // namespace orvane::editor
