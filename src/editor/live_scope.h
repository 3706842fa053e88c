#pragma once
// The editor widget of a scope control: it shows the live record's scope frame and asks for
// a redraw only when the frame changed.

#include <cstdint>

#include "core/widgets/scope.h"
#include "editor/editor_widget.h"

namespace orvane::editor {

/// A scope fed from the live record.
class LiveScope final : public EditorWidget {
 public:
  /// A scope drawn in the live record's scope style.
  explicit LiveScope(const core::ScopeStyle& style) : scope_(style) {}

  /// Takes the scope frame when it changed since the last look.
  bool update(const EditorState& state) override;
  void draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
            const core::ControlState& state) override {
    scope_.draw(target, rect, transform, state);
  }

 private:
  bool seen_ = false;
  uint64_t seen_changes_ = 0;
  core::Scope scope_;
};

}  // namespace orvane::editor
