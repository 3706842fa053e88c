// The view's stack of modal panels: opening, input while one is open, the replies panels
// give, and the overlays through which the compositor draws them above the notice.

#include <algorithm>
#include <variant>

#include "base/overloaded.h"
#include "editor/browser/preset_browser.h"
#include "editor/browser/save_as_dialog.h"
#include "editor/ui/panel_overlay.h"
#include "editor/ui/tip.h"
#include "editor/view/context_menus.h"
#include "editor/view/editor_view.h"

namespace orvane::editor {
namespace {

using core::RawKind;

}  // namespace

void EditorView::open_save_as(EditorState& state) {
  // Without a store to save into there is no dialog to open.
  if (std::unique_ptr<Panel> dialog = save_as_dialog(state, browser_rect(layout_.size), std::nullopt)) {
    // Going through open_panel rather than push_panel ends a running faceplate drag when this is
    // the first panel.
    open_panel(state, std::move(dialog));
  }
}

void EditorView::open_context_menu(EditorState& state, core::Point at) {
  const auto control = layout_.hit_test_shown(state.shown_pages(), at.x, at.y);
  const auto param = control ? control_param(state, *control) : std::nullopt;
  // A host that pops up its own menu puts automation and the like there, with our items.
  if (param && state.host_menu().popup_offered()) {
    state.host_menu().ask_popup({*control, *param, at});
    return;
  }
  std::vector<MenuItem> items = param ? control_items(state, *control, *param) : faceplate_items(state, at);
  open_panel(state, context_menu(std::move(items), at, layout_.size, compositor_.scale()));
}

void EditorView::handle_modal(EditorState& state, const core::RawInput& input) {
  const SharedPanel top = panels_.back();
  const core::Rect before = top->borrow(PANEL_IN_USE)->rect();
  const auto inside = [&](core::Point p) { return before.contains(p.x, p.y); };
  enum class Route { Ignore, Deliver, Close };
  const Route route = std::visit(
      base::Overloaded{
          [&](const RawKind::Down& down) { return inside(down.position) ? Route::Deliver : Route::Close; },
          [](const RawKind::Move&) { return Route::Deliver; },
          [](const RawKind::Up&) { return Route::Deliver; },
          [&](const RawKind::Wheel& wheel) { return inside(wheel.position) ? Route::Deliver : Route::Ignore; },
          [](const RawKind::Key& key) {
            return key.pressed && key.key == core::Key::named(core::Key::Tag::Escape) ? Route::Close : Route::Deliver;
          },
          [](const auto&) { return Route::Ignore; },
      },
      input.kind.value);
  if (route == Route::Close) {
    apply_reply(before, Reply::Close{});
  } else if (route == Route::Deliver) {
    Reply reply = top->borrow_mut(PANEL_IN_USE)->input(input, state);
    apply_reply(before, std::move(reply));
  }
}

void EditorView::open_panel(EditorState& state, std::unique_ptr<Panel> panel) {
  if (panels_.empty()) {
    // The faceplate loses the pointer to the panel: a drag ends, hover and tooltips go.
    recognizer_.cancel(pending_);
    recognizer_.handle(layout_, core::RawInput{RawKind::Leave{}, now_}, pending_);
    // Delivers the events that end the gesture before the tooltip candidates are cleared, so
    // nothing armed on the way survives under the panel.
    dispatch(state);
    hover_tip_.reset();
    drag_tip_.reset();
  }
  push_panel(std::move(panel));
  show_tip();
}

void EditorView::push_panel(std::unique_ptr<Panel> panel) {
  synced_ = false;
  auto shared = std::make_shared<base::RefCell<Panel>>(std::move(panel));
  panels_.push_back(shared);
  // A notice the new panel covers goes until the panel closes.
  if (notice_) {
    show_panels();
  } else {
    compositor_.push_overlay(std::make_unique<PanelOverlay>(std::move(shared), theme_.panel.a == 255));
  }
  tip_.reset();
}

void EditorView::apply_reply(const core::Rect& before, Reply reply) {
  std::visit(base::Overloaded{
                 [](Reply::Ignore&) {},
                 [&](Reply::Redraw&) {
                   damage_logical(before);
                   damage_logical(panels_.back()->borrow(PANEL_IN_USE)->rect());
                 },
                 [&](Reply::Damage& damage) {
                   for (const core::Rect& rect : damage.rects) damage_logical(rect);
                 },
                 [&](Reply::Close&) { close_top(); },
                 [&](Reply::Push& push) {
                   damage_logical(before);
                   push_panel(std::move(push.panel));
                   show_tip();
                 },
                 [&](Reply::Replace& replace) {
                   close_top();
                   push_panel(std::move(replace.panel));
                   show_tip();
                 },
             },
             reply.value);
}

void EditorView::close_top() {
  panels_.pop_back();
  synced_ = false;
  tip_.reset();
  compositor_.set_top(nullptr);
  // The notice the closed panel covered comes back.
  if (notice_) {
    show_panels();
  } else {
    compositor_.pop_overlay();
  }
}

void EditorView::show_panels() {
  // The notice lies beneath every panel, so the panels stay on top of the stack.
  std::vector<std::unique_ptr<core::Overlay>> overlays;
  if (notice_) {
    auto notice = std::make_unique<Tip>(Tip::centred_low(notice_->text, layout_.size, compositor_.scale(), lettering_));
    // Under a panel only a sliver of it would show at the panel's edge, a message cut to
    // nothing; the browser shows it in its status line, and it is back when the panel goes.
    const core::Rect n = notice->rect();
    const bool covered = std::ranges::any_of(panels_, [&](const SharedPanel& panel) {
      const core::Rect p = panel->borrow(PANEL_IN_USE)->rect();
      return p.x < n.x + n.w && n.x < p.x + p.w && p.y < n.y + n.h && n.y < p.y + p.h;
    });
    if (!covered) overlays.push_back(std::move(notice));
  }
  for (const SharedPanel& panel : panels_) {
    overlays.push_back(std::make_unique<PanelOverlay>(panel, theme_.panel.a == 255));
  }
  compositor_.set_overlays(std::move(overlays));
}

}  // namespace orvane::editor
