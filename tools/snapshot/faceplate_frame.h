#pragma once
// Ostrel's faceplate drawn the way the editor draws it, without a window: the product's
// editor state gives each control its display state through its binding, the product's
// skins give each control its widget, the product's own display widget reads the state,
// and the compositor paints them over the embedded faceplate. The snapshot program, the
// rendering tests and the benchmarks share it.

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/compositor.h"
#include "core/control_state.h"
#include "core/pixels.h"
#include "core/raster/embedded_raster.h"
#include "editor/editor_state.h"
#include "editor/editor_widget.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"

namespace ostrel::snapshot {

/// The faceplate with all eleven controls at a scale.
class FaceplateFrame {
 public:
  /// The faceplate at scale 1 with every parameter at its default.
  FaceplateFrame();

  /// Sets a parameter as host automation would; the controls that show it are damaged.
  void set(Param param, float value);
  /// Marks one control as hovered, pressed or dimmed by hand, as the editor view does.
  void set_flags(faceplate::ControlSlot slot, bool hovered, bool pressed);
  /// Draws at `scale` pixels per logical unit from now on; everything is damaged.
  void set_scale(float scale);
  /// Repaints what is damaged into the frame and returns the rectangles repainted.
  std::span<const orvane::core::PixelRect> render();

  /// The frame as last rendered.
  const orvane::core::Image& image() const { return frame_; }
  orvane::core::Compositor& compositor() { return compositor_; }
  /// The product's editor state the frame shows.
  const orvane::editor::EditorState& state() const { return *state_; }

 private:
  std::unique_ptr<orvane::editor::EditorState> state_;
  /// The editor-level widgets by control, shared with the compositor's widgets that draw them.
  std::vector<std::pair<orvane::core::ControlId, std::shared_ptr<orvane::editor::EditorWidget>>> editor_widgets_;
  orvane::core::EmbeddedRaster raster_;
  orvane::core::Compositor compositor_;
  std::vector<orvane::core::ControlState> states_;
  std::vector<orvane::core::ControlState> flags_;
  orvane::core::Image frame_;
};

}  // namespace ostrel::snapshot
