// From control events to edits: the recogniser's events go to the bindings through the
// state, and what the bindings cannot do themselves they queue as requests for the view.

#include <fmt/format.h>

#include <algorithm>
#include <variant>

#include "base/fatal.h"
#include "binding/controller.h"
#include "editor/browser/preset_browser.h"
#include "editor/browser/save_as_dialog.h"
#include "editor/dropdown_menu.h"
#include "editor/view/editor_view.h"

namespace orvane::editor {
namespace {

using core::ControlEvent;
using Kind = binding::ViewRequestKind;

bool plain_hover_move(const std::pair<core::ControlId, ControlEvent>& pending) {
  return pending.second.as<ControlEvent::HoverMove>() != nullptr;
}

}  // namespace

void EditorView::dispatch(EditorState& state) {
  // Step 1: a pointer gliding over a control changes nothing on the surface by itself.
  const bool wants_sync = tip_dirty_ || !std::ranges::all_of(pending_, plain_hover_move);
  const uint64_t log_end = state.model().log().end();
  // Step 2: every event in order, first for the tooltip, then for the control's binding.
  for (const auto& [control, event] : pending_) {
    react(control, event);
    state.handle_control(control, event);
  }
  pending_.clear();
  // Step 3: the whole request list, so requests queued while performing wait for the next round.
  std::vector<binding::ViewRequest> requests;
  requests.swap(state.view_requests());
  for (const binding::ViewRequest& request : requests) perform(state, request);
  if (wants_sync || state.model().log().end() != log_end || !requests.empty()) sync(state);
}

void EditorView::react(core::ControlId control, const ControlEvent& event) {
  if (event.as<ControlEvent::Press>() || event.as<ControlEvent::HoverLeave>()) {
    hover_tip_.reset();
  } else if (event.as<ControlEvent::DragStart>()) {
    drag_tip_ = control;
  } else if (event.as<ControlEvent::DragEnd>()) {
    drag_tip_.reset();
  } else if (event.as<ControlEvent::ShowTip>()) {
    hover_tip_ = control;
  }
}

void EditorView::perform(EditorState& state, const binding::ViewRequest& request) {
  switch (request.kind) {
    case Kind::OpenControlPanel: {
      const PanelFactory* factory = state.panel_factory(request.control);
      if (factory == nullptr) return;
      if (std::unique_ptr<Panel> panel = (*factory)(state)) open_panel(state, std::move(panel));
      return;
    }
    case Kind::ShowTab: {
      const auto& controls = layout_.controls;
      const core::Control* control = request.control < controls.size() ? &controls[request.control] : nullptr;
      const auto group = control != nullptr && control->kind.tag == core::ControlKind::Tag::Tab
                             ? layout_.page_group(control->kind.group)
                             : std::nullopt;
      if (!group) {
        base::fatal(fmt::format("a show-tab request names control {}, which is not a tab of a page group: "
                                "queue show-tab only from a tab's binding",
                                control != nullptr ? binding::svg_id(*control) : std::to_string(request.control)));
      }
      state.show_page(*group, control->kind.index);
      return;
    }
    case Kind::StepPreset:
      if (auto message = state.step_preset(request.direction != 0)) state.preset().set_notice(std::move(*message));
      return;
    case Kind::Save:
      if (const auto saved = state.preset().save_preset_in_place(state.model()); !saved) {
        open_save_as(state);
      } else if (*saved) {
        state.preset().set_notice(saved_notice(state.preset().name().value_or("")));
      } else {
        state.preset().set_notice(saved->error());
      }
      return;
    case Kind::SaveAs:
      open_save_as(state);
      return;
    case Kind::Init:
      state.init_preset();
      return;
    case Kind::Randomise:
      state.randomise_preset();
      return;
    case Kind::MatchLevel:
      state.match_level(request.meter, request.param, request.value);
      return;
    case Kind::OpenMenu:
      open_panel(state, menu(state, request.control, request.param, compositor_.scale()));
      return;
    case Kind::OpenBrowser:
      // Without a store there is nothing to browse.
      if (std::unique_ptr<PresetBrowser> browser = browser_for(state)) open_panel(state, std::move(browser));
      return;
    case Kind::None:
      return;
  }
  // Kinds from a newer framework fall through the switch and do nothing.
}

}  // namespace orvane::editor
