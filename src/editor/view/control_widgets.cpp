// The widget each control of a new view is drawn with: the product's own editor widget
// where it set one, an editor-level field for the kinds that need the editor's lettering,
// live widgets for meters and scopes, else the toolkit's skinned or primitive widget.

#include <fmt/format.h>

#include <algorithm>

#include "base/fatal.h"
#include "binding/controller.h"
#include "core/raster/default_page_images.h"
#include "core/raster/skin_cache.h"
#include "core/widgets/widget_for.h"
#include "editor/live_meter.h"
#include "editor/live_scope.h"
#include "editor/preset_field.h"
#include "editor/ui/dropdown_field.h"
#include "editor/view/editor_view.h"

namespace orvane::editor {
namespace {

using Tag = core::ControlKind::Tag;

// The value names of the parameter a control's binding reads first; none without one.
std::span<const std::string_view> bound_labels(const EditorState& state, core::ControlId control) {
  const auto params = state.controller().binding(control).params();
  if (params.empty()) return {};
  return dropdown_labels(state.model().param_spec(params[0]));
}

}  // namespace

core::Compositor EditorView::compose(EditorState& state, const Lettering& lettering, EditorWidgets& editor_widgets) {
  // Step 1: the whole surface is drawn fresh, so nothing logged before needs a redraw.
  state.skip_view_entries();
  state.compact_log();

  // Step 2: one widget per control, in layout order; skinned controls share rasters.
  core::SkinCache skins;
  std::vector<std::unique_ptr<core::Widget>> widgets;
  widgets.reserve(state.layout().controls.size());
  // Editor widgets are updated at every synchronisation and drawn through an adapter.
  const auto add_editor_widget = [&](core::ControlId control, std::shared_ptr<EditorWidget> widget) {
    editor_widgets.emplace_back(control, widget);
    widgets.push_back(std::make_unique<Drawn>(std::move(widget)));
  };
  for (const core::Control& control : state.layout().controls) {
    const auto& factories = state.widget_factories();
    const auto own = std::ranges::find(factories, control.id, [](const auto& entry) { return entry.first; });
    if (own != factories.end()) {
      add_editor_widget(control.id, own->second(state));
    } else if (control.kind.tag == Tag::Meter) {
      add_editor_widget(control.id, std::make_shared<LiveMeter>(control.id, state.live().meter_style));
    } else if (control.kind.tag == Tag::Scope) {
      add_editor_widget(control.id, std::make_shared<LiveScope>(state.live().scope_style));
    } else if (control.kind.tag == Tag::Preset) {
      add_editor_widget(control.id, std::make_shared<PresetField>(lettering));
    } else if (control.kind.tag == Tag::Dropdown) {
      widgets.push_back(std::make_unique<DropDownField>(bound_labels(state, control.id), lettering));
    } else if (control.kind.tag == Tag::Canvas) {
      base::fatal(fmt::format("control \"{}\" has nothing to paint it: give it a widget with EditorState::set_widget",
                              binding::svg_id(control)));
    } else {
      widgets.push_back(core::widget_for(control, skins));
    }
  }
  return core::Compositor::with_widgets(state.layout(), std::move(widgets), core::default_page_images());
}

}  // namespace orvane::editor
