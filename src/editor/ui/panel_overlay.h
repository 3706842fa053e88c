#pragma once
// How the compositor draws a panel: an overlay over the very panel the view's stack holds.
// It reports the panel's opaque area only while the theme's panel colour is fully opaque,
// so that a translucent theme never hides the faceplate beneath a panel.

#include <optional>

#include "core/overlay.h"
#include "editor/ui/panel.h"

namespace orvane::editor {

/// The compositor's overlay for one open panel.
class PanelOverlay final : public core::Overlay {
 public:
  /// An overlay drawing `panel`; `opaque_ok` lets it report the panel's opaque area.
  PanelOverlay(SharedPanel panel, bool opaque_ok) : panel_(std::move(panel)), opaque_ok_(opaque_ok) {}

  /// The panel's rectangle.
  core::Rect rect() const override;
  /// Paints the panel.
  void draw(const core::Pixels& target, const core::Transform& transform) override;
  /// The panel's opaque area when the theme allows it, else none.
  std::optional<core::Rect> opaque() const override;

 private:
  SharedPanel panel_;
  bool opaque_ok_;
};

}  // namespace orvane::editor
