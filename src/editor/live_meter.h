#pragma once
// The editor widget of a meter control: it shows the live record's slot for its control and
// asks for a redraw only when that slot's change counter moved.

#include <cstdint>

#include "core/control.h"
#include "core/widgets/meter.h"
#include "editor/editor_widget.h"

namespace orvane::editor {

/// A meter fed from the live record.
class LiveMeter final : public EditorWidget {
 public:
  /// The meter of control `control`, drawn in the live record's meter style.
  LiveMeter(core::ControlId control, const core::MeterStyle& style) : control_(control), meter_(style) {}

  /// Takes the slot's shown values when they changed since the last look; a control without
  /// a slot never changes.
  bool update(const EditorState& state) override;
  void draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
            const core::ControlState& state) override {
    meter_.draw(target, rect, transform, state);
  }

 private:
  core::ControlId control_;
  bool seen_ = false;
  uint64_t seen_changes_ = 0;
  core::Meter meter_;
};

}  // namespace orvane::editor
