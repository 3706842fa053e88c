#include "snapshot/faceplate_frame.h"

#include "bridge/native.h"
#include "core/raster/default_page_images.h"
#include "core/raster/skin_cache.h"
#include "core/widgets/widget_for.h"
#include "ostrel/editor_definition.h"

namespace ostrel::snapshot {
namespace {

using orvane::core::Compositor;
using orvane::core::ControlId;
using orvane::editor::EditorState;
using orvane::editor::EditorWidget;

// The editor's faceplate background where the picture has no pixels.
constexpr orvane::core::Rgba BACKGROUND{32 / 255.0f, 32 / 255.0f, 36 / 255.0f, 1.0f};

// The product's editor state over a bridge whose audio end nobody runs: the frame only
// takes host values, and those are never posted back to the audio side.
std::unique_ptr<EditorState> product_state() {
  std::vector<float> defaults;
  for (const auto& param : PARAMS) defaults.push_back(param.default_value);
  auto ends = orvane::bridge::bridge_with_frame(defaults, 64, 0);
  return ostrel::state(std::make_unique<orvane::bridge::UiLink>(std::move(ends.ui)));
}

// The toolkit's widget for every control, except where the product sets its own.
Compositor faceplate_compositor(const EditorState& state,
                                std::vector<std::pair<ControlId, std::shared_ptr<EditorWidget>>>& editor_widgets) {
  orvane::core::SkinCache skins;
  std::vector<std::unique_ptr<orvane::core::Widget>> widgets;
  for (const auto& control : faceplate::CONTROLS) widgets.push_back(orvane::core::widget_for(control, skins));
  for (const auto& [id, factory] : state.widget_factories()) {
    std::shared_ptr<EditorWidget> widget = factory(state);
    editor_widgets.emplace_back(id, widget);
    widgets.at(id) = std::make_unique<orvane::editor::Drawn>(std::move(widget));
  }
  return Compositor::with_widgets(faceplate::LAYOUT, std::move(widgets), orvane::core::default_page_images());
}

}  // namespace

FaceplateFrame::FaceplateFrame()
    : state_(product_state()),
      raster_(faceplate::FACEPLATE, BACKGROUND),
      compositor_(faceplate_compositor(*state_, editor_widgets_)),
      states_(faceplate::CONTROLS.size()),
      flags_(faceplate::CONTROLS.size()) {}

void FaceplateFrame::set(Param param, float value) {
  state_->handle_host(orvane::binding::HostValue{index(param), value});
  // Every control that shows a changed parameter, read from the log as the editor view does.
  for (const auto& entry : state_->take_view_entries()) {
    for (ControlId id : state_->param_controls(entry.index)) compositor_.damage_control(id);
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
  // Editor-level widgets read the state themselves and say whether their look changed.
  for (const auto& [id, widget] : editor_widgets_) {
    if (widget->update(*state_)) compositor_.damage_control(id);
  }
  // Only the controls the compositor will redraw need their state worked out.
  compositor_.prepare();
  for (ControlId id = 0; id < faceplate::CONTROLS.size(); ++id) {
    if (!compositor_.will_draw(id)) continue;
    states_[id] = state_->controller().binding(id).display(state_->model());
    states_[id].hovered = flags_[id].hovered;
    states_[id].pressed = flags_[id].pressed;
  }
  return compositor_.render(frame_.pixels(), raster_, states_);
}

}  // namespace ostrel::snapshot
