#include "editor/live_meter.h"

#include <algorithm>

#include "editor/editor_state.h"

namespace orvane::editor {

bool LiveMeter::update(const EditorState& state) {
  const auto& slots = state.live().meters;
  const auto slot = std::ranges::find(slots, control_, &MeterSlot::control);
  if (slot == slots.end() || (seen_ && seen_changes_ == slot->changes)) return false;
  *meter_.reading = slot->shown;
  seen_ = true;
  seen_changes_ = slot->changes;
  return true;
}

}  // namespace orvane::editor
