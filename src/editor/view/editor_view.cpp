#include "editor/view/editor_view.h"

#include <array>
#include <bit>
#include <variant>

#include "core/transform.h"
#include "editor/ui/tip.h"

namespace orvane::editor {
namespace {

using core::RawKind;
using core::CursorShape;

// By control kind number: what the pointer looks like over a control whose binding does
// not say. Dragged kinds show the up-down arrows, clicked kinds the pointing hand.
constexpr std::array<CursorShape, core::ControlKind::NAMES.size()> KIND_CURSORS{
    CursorShape::UpDown,       CursorShape::UpDown,       CursorShape::UpDown,       CursorShape::PointingHand,
    CursorShape::PointingHand, CursorShape::PointingHand, CursorShape::PointingHand, CursorShape::PointingHand,
    CursorShape::Arrow,         CursorShape::Arrow,         CursorShape::Arrow,         CursorShape::PointingHand,
    CursorShape::PointingHand,
};

// The logical position a pointer event carries, if it is one that moves the pointer.
std::optional<core::Point> pointer_position(const RawKind::Variant& raw) {
  if (const auto* down = std::get_if<RawKind::Down>(&raw)) return down->position;
  if (const auto* move = std::get_if<RawKind::Move>(&raw)) return move->position;
  if (const auto* up = std::get_if<RawKind::Up>(&raw)) return up->position;
  return std::nullopt;
}

}  // namespace

core::CursorShape kind_cursor(core::ControlKind::Tag kind) { return KIND_CURSORS[static_cast<size_t>(kind)]; }

EditorView::EditorView(EditorState& state, std::unique_ptr<core::RasterSource> raster)
    : layout_(state.layout()),
      lettering_(Lettering::shared()),
      raster_(std::move(raster)),
      recognizer_(VIEW_GESTURES),
      compositor_(compose(state, lettering_, skins_, editor_widgets_)),
      states_(layout_.controls.size()),
      theme_(state.theme()) {
  sync_pages(state);
}

void EditorView::handle(EditorState& state, const core::RawInput& input) {
  synced_ = false;
  now_ = input.time;
  const RawKind::Variant& raw = input.kind.value;
  // Step 1: where the pointer is, for the pointer shape and the panels.
  if (const auto position = pointer_position(raw)) {
    pointer_ = *position;
  } else if (std::holds_alternative<RawKind::Leave>(raw)) {
    pointer_.reset();
  }
  // Step 2: preset and library files are the editor's, wherever they land.
  if (const auto* drop = std::get_if<RawKind::Drop>(&raw); drop != nullptr && import_drop(state, drop->payload)) {
    sync(state);
    return;
  }
  // Step 3: an open panel is modal.
  if (!panels_.empty()) {
    handle_modal(state, input);
    sync(state);
    return;
  }
  // A secondary press never reaches the controls: it is how the editor's menus open.
  if (const auto* down = std::get_if<RawKind::Down>(&raw); down != nullptr && down->button == core::Button::right()) {
    open_context_menu(state, down->position);
    sync(state);
    return;
  }
  // Step 4: anything but a release or a key takes down a tooltip the pointer's rest armed;
  // the recogniser arms it again after the next rest.
  const bool keeps_tip = std::holds_alternative<RawKind::Up>(raw) || std::holds_alternative<RawKind::Key>(raw);
  if (!keeps_tip && hover_tip_) {
    hover_tip_.reset();
    tip_dirty_ = true;
  }
  recognizer_.handle(layout_, input, pending_);
  dispatch(state);
}

void EditorView::tick(EditorState& state, double now) {
  // Step 1: the first clock reading makes random presets differ from one session to the next.
  if (!seeded_) {
    state.preset().mix_seed(std::bit_cast<uint64_t>(now));
    seeded_ = true;
  }
  now_ = now;
  recognizer_.tick(now, pending_);
  dispatch(state);
  state.drain_io_events();
  state.advance_drop();
  if (std::unique_ptr<Panel> queued = state.take_queued_panel()) open_panel(state, std::move(queued));
  if (!panels_.empty()) {
    const SharedPanel top = panels_.back();
    const core::Rect before = top->borrow(PANEL_IN_USE)->rect();
    Reply reply = top->borrow_mut(PANEL_IN_USE)->poll(state);
    apply_reply(before, std::move(reply));
  }
  // Step 2: a notice posted since the view last looked is not the one expiring, so it stays.
  if (notice_ && now_ >= notice_->expiry) {
    state.preset().expire_notice(notice_->text);
    notice_.reset();
    show_panels();
  }
  state.pump();
  state.update_live(now);
  sync(state);
}

std::span<const core::PixelRect> EditorView::render(EditorState& state, const core::Pixels& target) {
  if (out_of_sync(state)) sync(state);
  // Display states only for the controls that will be drawn.
  compositor_.prepare();
  for (const core::Control& control : layout_.controls) {
    const core::ControlId id = control.id;
    if (!compositor_.will_draw(id)) continue;
    core::ControlState& shown = states_[id];
    shown = state.controller().binding(id).display(state.model());
    shown.hovered = drawn_hover_ == id;
    shown.pressed = drawn_press_ == id;
    shown.focused = drawn_focus_ == id;
    if (control.kind.tag == core::ControlKind::Tag::Tab) {
      const auto group = layout_.page_group(control.kind.group);
      shown.selected = group && compositor_.shown_pages()[*group] == control.kind.index;
    }
  }
  // The host's marks go on every drawn control of their parameter.
  const auto& params = state.model().params();
  for (uint32_t i = 0; i < params.size(); ++i) {
    const float amount = i < drawn_marks_.modulation.size() ? drawn_marks_.modulation[i] : 0.0f;
    const uint32_t colour = i < drawn_marks_.indication.size() ? drawn_marks_.indication[i] : 0;
    if (amount == 0.0f && colour == 0) continue;
    const float heard = params[i].normalize(params[i].clamp(state.model().value(i) + amount));
    for (const core::ControlId id : state.param_controls(i)) {
      if (!compositor_.will_draw(id)) continue;
      if (amount != 0.0f) states_[id].modulated = heard;
      states_[id].indication = colour;
    }
  }
  // Panels and tooltips read their colours from the current theme.
  return with(theme_, [&] { return compositor_.render(target, *raster_, states_); });
}

core::CursorShape EditorView::cursor(const EditorState& state) const {
  if (!panels_.empty()) {
    const auto top = panels_.back()->borrow(PANEL_IN_USE);
    if (!pointer_) return CursorShape::Arrow;
    return top->rect().contains(pointer_->x, pointer_->y) ? top->cursor(*pointer_) : CursorShape::Arrow;
  }
  const auto control = recognizer_.pressed() ? recognizer_.pressed() : recognizer_.hovered();
  if (!control) return CursorShape::Arrow;
  const CursorShape own = state.controller().binding(*control).cursor();
  return own != CursorShape::NoPreference ? own : kind_cursor(layout_.controls[*control].kind.tag);
}

bool EditorView::takes_text() const {
  return !panels_.empty() && panels_.back()->borrow(PANEL_IN_USE)->takes_text();
}

void EditorView::set_scale(float scale) {
  synced_ = false;
  compositor_.set_scale(scale);
  // A window shows one scale: what was made for another is as large as the frame was.
  raster_->drop_other_scales(scale);
  skins_.drop_other_densities(core::Transform::scale_then_translate(scale, 0.0f, 0.0f).density());
  // The tooltip comes back at the next synchronisation, laid out for the new scale; the
  // notice is measured at the scale too.
  tip_.reset();
  compositor_.set_top(nullptr);
  show_panels();
}

EditorView::CachedBytes EditorView::cached_bytes() const {
  return {raster_->cached_bytes(), skins_.cached_bytes(), compositor_.scratch_pixels() * sizeof(uint32_t)};
}

void EditorView::set_badge(std::optional<std::string> badge) { compositor_.set_badge(std::move(badge)); }

void EditorView::cancel(EditorState& state) {
  synced_ = false;
  recognizer_.cancel(pending_);
  dispatch(state);
}

std::optional<std::string_view> EditorView::tip_text() const {
  if (!tip_) return std::nullopt;
  return tip_->text;
}

std::optional<std::string_view> EditorView::notice_text() const {
  if (!notice_) return std::nullopt;
  return notice_->text;
}

void EditorView::damage_logical(const core::Rect& rect) { compositor_.damage(rect.to_physical(compositor_.scale())); }

}  // namespace orvane::editor
