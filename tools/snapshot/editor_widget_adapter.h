#pragma once
// An editor-level widget handed to the compositor as a plain widget. The compositor draws
// widgets from a control state alone; whoever owns the editor state calls `update` at each
// synchronisation and damages the control when it reports a change, as the editor view does.

#include <memory>

#include "core/widget.h"
#include "editor/editor_widget.h"

namespace ostrel::snapshot {

/// Draws an owned editor widget for the compositor.
class EditorWidgetAdapter final : public orvane::core::Widget {
 public:
  /// Takes `widget` over.
  explicit EditorWidgetAdapter(std::unique_ptr<orvane::editor::EditorWidget> widget) : widget_(std::move(widget)) {}

  /// Paints the editor widget as it was last updated.
  void draw(const orvane::core::Pixels& target, const orvane::core::Rect& rect, const orvane::core::Transform& transform,
            const orvane::core::ControlState& state) override {
    widget_->draw(target, rect, transform, state);
  }
  /// The widget, for the owner's synchronisation.
  orvane::editor::EditorWidget& widget() const { return *widget_; }

 private:
  std::unique_ptr<orvane::editor::EditorWidget> widget_;
};

}  // namespace ostrel::snapshot
