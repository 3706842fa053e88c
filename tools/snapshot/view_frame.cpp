#include "snapshot/view_frame.h"

#include <vector>

#include "core/raster/embedded_raster.h"
#include "ostrel/editor_definition.h"
#include "ostrel/faceplate.h"

namespace ostrel::snapshot {
namespace {

// The editor's faceplate background where the picture has no pixels.
constexpr orvane::core::Rgba BACKGROUND = orvane::core::Rgba::of(32, 32, 36);
// The bridge the plug-in builds: a ring of 1024 messages, no telemetry frame.
constexpr size_t RING_CAPACITY = 1024;

orvane::bridge::BridgeEnds bridge_at_defaults() {
  std::vector<float> defaults;
  for (const auto& param_spec : PARAMS) defaults.push_back(param_spec.default_value);
  return orvane::bridge::bridge_with_frame(defaults, RING_CAPACITY, 0);
}

}  // namespace

ViewFrame::ViewFrame() : ViewFrame(bridge_at_defaults()) {}

// Takes the pair as a parameter so both ends can be moved out of one bridge. The view is built
// from the state, so it must stay declared after it.
ViewFrame::ViewFrame(orvane::bridge::BridgeEnds ends)
    : engine_(std::move(ends.engine)),
      state_(ostrel::state(std::make_unique<orvane::bridge::UiLink>(std::move(ends.ui)))),
      view_(*state_, std::make_unique<orvane::core::EmbeddedRaster>(faceplate::FACEPLATE, BACKGROUND)) {}

void ViewFrame::set(Param param, float value) {
  state_->handle_host(orvane::binding::HostValue{index(param), value});
}

void ViewFrame::send(const orvane::core::RawInput& input) {
  view_.handle(*state_, input);
  drain();
}

void ViewFrame::tick(double now) {
  view_.tick(*state_, now);
  drain();
}

void ViewFrame::set_scale(float scale) { view_.set_scale(scale); }

std::span<const orvane::core::PixelRect> ViewFrame::render() {
  const auto size = view_.frame_size();
  // Resized only on a change of size, since the view repaints just what changed and relies on the
  // earlier pixels.
  if (frame_.width() != size.width || frame_.height() != size.height) frame_.resize(size.width, size.height);
  return view_.render(*state_, frame_.pixels());
}

void ViewFrame::drain() {
  // Messages are popped and dropped until none is left, so they cannot pile up in the ring.
  while (engine_.pop()) {
  }
}

}  // namespace ostrel::snapshot
