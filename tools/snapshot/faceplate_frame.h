#pragma once
// Ostrel's faceplate drawn the way the editor draws it, without a window: the product's
// bindings over a parameter model give each control its display state, the product's
// skins give each control its widget, and the compositor paints them over the embedded
// faceplate. The snapshot program, the rendering tests and the benchmarks share it.

#include <memory>
#include <span>
#include <vector>

#include "core/compositor.h"
#include "core/control_state.h"
#include "core/pixels.h"
#include "core/raster/embedded_raster.h"
#include "model/controller.h"
#include "model/model.h"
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

 private:
  orvane::model::Model model_;
  orvane::model::Controller controller_;
  orvane::core::EmbeddedRaster raster_;
  orvane::core::Compositor compositor_;
  std::vector<orvane::core::ControlState> states_;
  std::vector<orvane::core::ControlState> flags_;
  orvane::core::Image frame_;
};

}  // namespace ostrel::snapshot
