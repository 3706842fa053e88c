/*
 * Turns raw pointer, wheel, key and drop input into events addressed to controls, appended to the
 * caller's list in the order they occur. `press_` holds the state: `on_down` leaves `Idle` for
 * `Armed` (left button on a control) or `Pressed` (any other press), `on_move` turns `Armed` into
 * `Dragging`, and `on_up` returns to `Idle`. Hover and focus are tracked beside it, and hover
 * gains a new target only while no button is held. Tooltips depend on `tick`, whose times must
 * come from the same clock as the input times.
 */
#include "core/gesture.h"

#include <cmath>

namespace orvane::core {

namespace {

using Event = ControlEvent;

// The click count stops here instead of wrapping to 0.
constexpr uint8_t MAX_CLICK_COUNT = UINT8_MAX;

}  // namespace

GestureRecognizer::GestureRecognizer(GestureSettings settings) : settings_(settings) {}

void GestureRecognizer::handle(const Layout& layout, const RawInput& input, ControlEvents& out) {
  const RawKind::Variant& raw = input.kind.value;
  const double time = input.time;
  if (const auto* down = std::get_if<RawKind::Down>(&raw)) {
    on_down(layout, *down, time, out);
  } else if (const auto* up = std::get_if<RawKind::Up>(&raw)) {
    on_up(layout, *up, time, out);
  } else if (const auto* move = std::get_if<RawKind::Move>(&raw)) {
    on_move(layout, *move, time, out);
  } else if (std::holds_alternative<RawKind::Leave>(raw)) {
    on_leave(out);
  } else if (const auto* wheel = std::get_if<RawKind::Wheel>(&raw)) {
    // Wheel goes to whatever is under the pointer, even while another control is dragged.
    if (const auto control = hit(layout, wheel->position)) {
      out.emplace_back(*control, Event::Wheel{wheel->modifiers, wheel->delta});
    }
  } else if (const auto* key = std::get_if<RawKind::Key>(&raw)) {
    // Keys go to the control pressed last, wherever the pointer is now; without a focus they are
    // dropped.
    if (focus_) {
      out.emplace_back(*focus_, Event::KeyInput{key->key, key->modifiers, key->pressed});
    }
  } else if (std::holds_alternative<RawKind::FocusLost>(raw)) {
    focus_.reset();
    // Must run before `press_` is reset, because it reads the drag from there. A press that never
    // became a drag ends with no event.
    end_drag(out);
    press_ = Idle{};
  } else if (const auto* drop = std::get_if<RawKind::Drop>(&raw)) {
    if (const auto control = hit(layout, drop->position)) {
      if (const auto* files = std::get_if<DropPayload::Files>(&drop->payload.value)) {
        out.emplace_back(*control, Event::DropFiles{files->paths});
      } else if (const auto* items = std::get_if<DropPayload::Items>(&drop->payload.value)) {
        out.emplace_back(*control, Event::DropItems{items->items});
      }
    }
  }
}

void GestureRecognizer::on_down(const Layout& layout, const RawKind::Down& down, double time,
                                ControlEvents& out) {
  // A second button while one is held belongs to the first gesture, not a new one.
  if (!std::holds_alternative<Idle>(press_)) {
    return;
  }
  tip_armed_ = false;
  const auto control = hit(layout, down.position);
  if (control) {
    // Any button moves the focus, not just the left one.
    focus_ = control;
    out.emplace_back(*control, Event::Press{down.modifiers, down.position, down.button});
    if (down.button == Button::left()) {
      press_ = Armed{*control, down.position};
    } else {
      press_ = Pressed{down.button, control};
    }
  } else {
    focus_.reset();
    // A press on bare surface is still held as a gesture, so hover stays put until its button
    // comes up.
    press_ = Pressed{down.button, std::nullopt};
  }
  press_time_ = time;
}

void GestureRecognizer::on_up(const Layout& layout, const RawKind::Up& up, double time,
                              ControlEvents& out) {
  const Event::Release release{up.modifiers, up.position, up.button};
  if (const auto* pressed = std::get_if<Pressed>(&press_)) {
    // Another button's release leaves the held gesture running.
    if (up.button != pressed->button) {
      return;
    }
    if (pressed->control) {
      out.emplace_back(*pressed->control, release);
    }
  } else if (const auto* armed = std::get_if<Armed>(&press_)) {
    if (up.button != Button::left()) {
      return;
    }
    const ControlId control = armed->control;
    out.emplace_back(control, release);
    // The gap runs from the previous click's release to this press, so a slow second
    // release still completes a double click.
    uint8_t count = 1;
    // With a window of 0.3, a release at 1.0 and a press at 1.2 leave a gap of 0.2, so the count
    // becomes 2; a third quick click gives 3. Another control starts again at 1.
    if (last_click_ && last_click_->control == control &&
        settings_.double_click_window >= press_time_ - last_click_->time) {
      count = last_click_->count == MAX_CLICK_COUNT ? MAX_CLICK_COUNT
                                                    : static_cast<uint8_t>(last_click_->count + 1);
    }
    last_click_ = LastClick{time, control, count};
    out.emplace_back(control, Event::Click{up.modifiers, count});
  } else if (const auto* dragging = std::get_if<Dragging>(&press_)) {
    if (up.button != Button::left()) {
      return;
    }
    const ControlId control = dragging->control;
    out.emplace_back(control, release);
    out.emplace_back(control, Event::DragEnd{hit(layout, up.position), up.modifiers});
    last_click_.reset();
  } else {
    // A release without a held press, such as one arriving after `cancel`, yields nothing.
    return;
  }
  press_ = Idle{};
  // Hover stood still during the press, so it catches up with the pointer here.
  set_hover(hit(layout, up.position), time, out);
}

void GestureRecognizer::on_move(const Layout& layout, const RawKind::Move& move, double time,
                                ControlEvents& out) {
  if (std::holds_alternative<Idle>(press_)) {
    set_hover(hit(layout, move.position), time, out);
    if (hover_) {
      out.emplace_back(*hover_, Event::HoverMove{move.position});
      // Each idle move over a control restarts the delay, so the tip waits for the pointer to rest
      // and can show again after a further move.
      tip_armed_ = true;
      tip_start_ = time;
    }
  } else if (const auto* armed = std::get_if<Armed>(&press_)) {
    const Delta delta{move.position.x - armed->press_position.x,
                      move.position.y - armed->press_position.y};
    // With a threshold of 3, a press at (10, 10) and a move to (13, 14) cover 5 units and start a
    // drag. The first `Drag` carries the whole (3, 4), so no travel is lost; a move to (15, 14)
    // then adds (2, 0). Exactly 3 units would stay armed.
    if (std::hypot(delta.dx, delta.dy) > settings_.drag_threshold) {
      const ControlId control = armed->control;
      out.emplace_back(control, Event::DragStart{move.modifiers, armed->press_position});
      out.emplace_back(control, Event::Drag{move.modifiers, delta, move.position});
      press_ = Dragging{control, move.position};
    }
  } else if (auto* dragging = std::get_if<Dragging>(&press_)) {
    const Delta delta{move.position.x - dragging->last_position.x,
                      move.position.y - dragging->last_position.y};
    out.emplace_back(dragging->control, Event::Drag{move.modifiers, delta, move.position});
    dragging->last_position = move.position;
  }
}

void GestureRecognizer::on_leave(ControlEvents& out) {
  // During a press the pointer is grabbed; hover settles at the release instead.
  if (!std::holds_alternative<Idle>(press_) || !hover_) {
    return;
  }
  out.emplace_back(*hover_, Event::HoverLeave{});
  hover_.reset();
  tip_armed_ = false;
}

void GestureRecognizer::set_hover(std::optional<ControlId> target, double time,
                                  ControlEvents& out) {
  // Staying on the same control leaves the tooltip timer alone, so a tip disarmed by a press waits
  // for the next move.
  if (target == hover_) {
    return;
  }
  if (hover_) {
    out.emplace_back(*hover_, Event::HoverLeave{});
  }
  if (target) {
    out.emplace_back(*target, Event::HoverEnter{});
  }
  hover_ = target;
  tip_armed_ = target.has_value();
  tip_start_ = time;
}

// Must be called regularly, since a resting pointer sends no input. Disarming first limits each
// rest to one tip.
void GestureRecognizer::tick(double time, ControlEvents& out) {
  if (tip_armed_ && hover_ && std::holds_alternative<Idle>(press_) &&
      time - tip_start_ >= settings_.tooltip_delay) {
    tip_armed_ = false;
    out.emplace_back(*hover_, Event::ShowTip{});
  }
}

void GestureRecognizer::set_shown_pages(const Layout& layout,
                                        std::span<const uint16_t> shown_pages) {
  // Stored first because `still_shown` reads the new pages.
  shown_pages_.assign(shown_pages.begin(), shown_pages.end());
  const auto still_shown = [&](ControlId id) {
    return id < layout.controls.size() && is_shown(layout.controls[id], shown_pages_);
  };
  if (hover_ && !still_shown(*hover_)) {
    // Hover is cleared without a `HoverLeave`, as there is no event list here; a held press is
    // left untouched.
    hover_.reset();
    tip_armed_ = false;
  }
  if (focus_ && !still_shown(*focus_)) {
    focus_.reset();
  }
}

void GestureRecognizer::cancel(ControlEvents& out) {
  end_drag(out);
  press_ = Idle{};
}

// Ends a drag that has no button release: no `Release` is sent, and `over` is empty. The caller
// must then set `press_` to `Idle`, or the drag would go on.
void GestureRecognizer::end_drag(ControlEvents& out) {
  if (const auto* dragging = std::get_if<Dragging>(&press_)) {
    out.emplace_back(dragging->control, Event::DragEnd{std::nullopt, Modifiers{}});
    // However a drag ends, the click before it must not pair with the click after it.
    last_click_.reset();
  }
}

// Empty both when idle and when the held press began on bare surface.
std::optional<ControlId> GestureRecognizer::pressed() const {
  if (const auto* pressed = std::get_if<Pressed>(&press_)) {
    return pressed->control;
  }
  if (const auto* armed = std::get_if<Armed>(&press_)) {
    return armed->control;
  }
  if (const auto* dragging = std::get_if<Dragging>(&press_)) {
    return dragging->control;
  }
  return std::nullopt;
}

// Uses the pages last given to `set_shown_pages`, so that must be called whenever a page changes.
std::optional<ControlId> GestureRecognizer::hit(const Layout& layout, Point position) const {
  return layout.hit_test_shown(shown_pages_, position.x, position.y);
}

}  // namespace orvane::core
