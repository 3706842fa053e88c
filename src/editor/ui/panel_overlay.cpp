/*
 * Forwards overlay calls to the shared panel under a borrow lasting for that call, mutable for
 * drawing because Panel::draw is not const.
 */
#include "editor/ui/panel_overlay.h"

namespace orvane::editor {

core::Rect PanelOverlay::rect() const { return panel_->borrow(PANEL_IN_USE)->rect(); }

void PanelOverlay::draw(const core::Pixels& target, const core::Transform& transform) {
  panel_->borrow_mut(PANEL_IN_USE)->draw(target, transform);
}

std::optional<core::Rect> PanelOverlay::opaque() const {
  if (!opaque_ok_) return std::nullopt;
  return panel_->borrow(PANEL_IN_USE)->opaque();
}

}  // namespace orvane::editor
