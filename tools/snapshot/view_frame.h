#pragma once
// Ostrel's editor exactly as a window shows it, without a window: the product's editor
// state over a real engine bridge, an editor view over the embedded faceplate, and the
// frame it renders into. Input, ticks and host changes drive it as the window and the host
// would; the audio end of the bridge is drained after each, as a running engine drains it.
// The snapshot program and the view benchmarks share it.

#include <memory>
#include <span>

#include "bridge/native.h"
#include "core/input.h"
#include "core/pixels.h"
#include "editor/editor_state.h"
#include "editor/view/editor_view.h"
#include "ostrel/params.h"

namespace ostrel::snapshot {

/// The editor of one Ostrel instance with its window's view.
class ViewFrame {
 public:
  /// The editor at scale 1 with every parameter at its default.
  ViewFrame();

  /// Sets a parameter as host automation does.
  void set(Param param, float value);
  /// Hands the view one input event.
  void send(const orvane::core::RawInput& input);
  /// The window's timer at clock time `now` (ms).
  void tick(double now);
  /// Draws at `scale` pixels per logical unit from now on.
  void set_scale(float scale);
  /// Repaints what changed into the frame and returns the rectangles repainted.
  std::span<const orvane::core::PixelRect> render();

  /// The frame as last rendered.
  const orvane::core::Image& image() const { return frame_; }
  orvane::editor::EditorState& state() { return *state_; }
  orvane::editor::EditorView& view() { return view_; }

 private:
  explicit ViewFrame(orvane::bridge::BridgeEnds ends);
  void drain();

  orvane::bridge::EngineEnd engine_;
  std::unique_ptr<orvane::editor::EditorState> state_;
  orvane::editor::EditorView view_;
  orvane::core::Image frame_;
};

}  // namespace ostrel::snapshot
