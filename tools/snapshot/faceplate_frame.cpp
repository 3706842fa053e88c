#include "snapshot/faceplate_frame.h"

#include <algorithm>

#include "core/raster/skin_cache.h"
#include "core/widgets/widget_for.h"
#include "ostrel/bindings.h"

namespace ostrel::snapshot {
namespace {

using orvane::core::Compositor;
using orvane::core::ControlId;

// The editor's faceplate background where the picture has no pixels.
constexpr orvane::core::Rgba BACKGROUND{32 / 255.0f, 32 / 255.0f, 36 / 255.0f, 1.0f};

Compositor faceplate_compositor() {
  orvane::core::SkinCache skins;
  std::vector<std::unique_ptr<orvane::core::Widget>> widgets;
  for (const auto& control : faceplate::CONTROLS) widgets.push_back(orvane::core::widget_for(control, skins));
  return Compositor::with_widgets(faceplate::LAYOUT, std::move(widgets));
}

}  // namespace

FaceplateFrame::FaceplateFrame()
    : model_(PARAMS),
      controller_(bindings()),
      raster_(faceplate::FACEPLATE, BACKGROUND),
      compositor_(faceplate_compositor()),
      states_(faceplate::CONTROLS.size()),
      flags_(faceplate::CONTROLS.size()) {
  controller_.attach(faceplate::LAYOUT, PARAMS);
}

void FaceplateFrame::set(Param param, float value) {
  orvane::model::Controller::handle_host(model_, orvane::model::HostValue{index(param), value});
  for (ControlId id = 0; id < faceplate::CONTROLS.size(); ++id) {
    const auto named = controller_.binding(id).params();
    if (std::ranges::find(named, index(param)) != named.end()) compositor_.damage_control(id);
  }
}

void FaceplateFrame::set_flags(faceplate::ControlSlot slot, bool hovered, bool pressed) {
  auto& flags = flags_[faceplate::id(slot)];
  flags.hovered = hovered;
  flags.pressed = pressed;
  compositor_.damage_control(faceplate::id(slot));
}

void FaceplateFrame::set_scale(float scale) { compositor_.set_scale(scale); }

std::span<const orvane::core::PixelRect> FaceplateFrame::render() {
  const auto size = compositor_.frame_size();
  if (frame_.width() != size.width || frame_.height() != size.height) frame_.resize(size.width, size.height);
  // Only the controls the compositor will redraw need their state worked out.
  compositor_.prepare();
  for (ControlId id = 0; id < faceplate::CONTROLS.size(); ++id) {
    if (!compositor_.will_draw(id)) continue;
    states_[id] = controller_.binding(id).display(model_);
    states_[id].hovered = flags_[id].hovered;
    states_[id].pressed = flags_[id].pressed;
  }
  return compositor_.render(frame_.pixels(), raster_, states_);
}

}  // namespace ostrel::snapshot
