#pragma once
// Editor-level widgets: controls drawn from the whole editor state rather than from one
// binding (a curve display, a live meter). The view updates each at every synchronisation
// and redraws it only when it reports a change.

#include <functional>
#include <memory>
#include <utility>

#include "core/control.h"
#include "core/control_state.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"
#include "core/widget.h"

namespace orvane::editor {

class EditorState;

/// A widget that reads the editor state.
class EditorWidget {
 public:
  virtual ~EditorWidget() = default;
  /// Takes what it shows from `state`; true when its look changed since it was last drawn.
  virtual bool update(const EditorState& state) = 0;
  /// Paints the control whose logical rectangle is `rect` into `target` through
  /// `transform`, composited over what is there.
  virtual void draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
                    const core::ControlState& state) = 0;
};

/// The toolkit widget through which the compositor draws a control's editor widget; the
/// view keeps another share to update it.
class Drawn final : public core::Widget {
 public:
  /// Draws through `widget`.
  explicit Drawn(std::shared_ptr<EditorWidget> widget) : widget_(std::move(widget)) {}
  /// Forwards to the editor widget.
  void draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
            const core::ControlState& state) override {
    widget_->draw(target, rect, transform, state);
  }

 private:
  std::shared_ptr<EditorWidget> widget_;
};

/// Builds a fresh widget for a control each time a view is made.
using WidgetFactory = std::function<std::unique_ptr<EditorWidget>(const EditorState& state)>;

}  // namespace orvane::editor
