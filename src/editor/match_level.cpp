// Level matching: one step from a measured level to the gain that brings it to a target.

#include <algorithm>
#include <cmath>

#include "editor/editor_state.h"

namespace orvane::editor {

namespace {

// Below this (−60 dB) the measurement is mostly noise and the gain would be huge.
constexpr float QUIETEST = 0.001f;

}  // namespace

bool EditorState::match_level(uint64_t meter, uint32_t param, float target) {
  if (meter >= live_.engine_peaks.size()) return false;
  // A value that is not a number gives way to the other.
  const auto [a, b] = live_.engine_peaks[meter];
  const float level = std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
  if (!(level > QUIETEST) || param >= model_.params().size()) return false;
  const float gain = model_.param_spec(param).clamp(std::pow(10.0f, target / 20.0f) / level);
  // One gesture, so the host records one automation step and undo takes it back whole.
  auto edit = model_.edit(model::EditOrigin::Editor);
  edit.begin(param);
  edit.set(param, gain);
  edit.end(param);
  flush_engine();
  return true;
}

}  // namespace orvane::editor
