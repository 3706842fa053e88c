#pragma once
// Turns the raw pointer, wheel, key and drop stream of one editor surface into events for
// single controls: press and release, clicks with a count, drags past a threshold, hover
// and a tooltip dwell, keys for the focused control and drops. It owns no clock: every
// time comes with the input or the tick, so the whole state machine is testable offline.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "core/control.h"
#include "core/control_event.h"
#include "core/geom.h"
#include "core/input.h"
#include "core/layout.h"

namespace orvane::core {

/// The recogniser's constants, chosen by whoever creates it.
struct GestureSettings {
  /// Longest gap in ms from one click to the next press that still counts as a multi-click.
  double double_click_window = 400.0;
  /// How long in ms the pointer must rest on a control before its tooltip shows.
  double tooltip_delay = 500.0;
  /// Distance in logical units the pointer must exceed, with the left button down, to drag.
  float drag_threshold = 3.0f;
};

/// The per-surface gesture state machine.
class GestureRecognizer {
 public:
  /// A recogniser with nothing pressed, hovered or focused and every group on page 0.
  explicit GestureRecognizer(GestureSettings settings = {});

  /// Appends the control events that `input` causes to `out`.
  void handle(const Layout& layout, const RawInput& input, ControlEvents& out);

  /// Appends a tooltip event to `out` once the pointer has rested long enough.
  void tick(double time, ControlEvents& out);

  /// Takes the shown page of every group; hidden controls lose hover and focus.
  void set_shown_pages(const Layout& layout, std::span<const uint16_t> shown_pages);

  /// Ends a drag in progress at once and forgets any press.
  void cancel(ControlEvents& out);

  /// The control under the pointer.
  std::optional<ControlId> hovered() const { return hover_; }
  /// The control that receives keys: the one last pressed.
  std::optional<ControlId> focused() const { return focus_; }
  /// The control a button is held on, whether or not it is being dragged.
  std::optional<ControlId> pressed() const;
  /// True while a left-button drag is in progress.
  bool dragging() const { return std::holds_alternative<Dragging>(press_); }

 private:
  struct Idle {};
  // A non-left button anywhere, or any button over no control.
  struct Pressed {
    Button button;
    std::optional<ControlId> control;
  };
  // The left button went down on a control and has not moved past the threshold.
  struct Armed {
    ControlId control;
    Point press_position;
  };
  struct Dragging {
    ControlId control;
    Point last_position;
  };
  struct LastClick {
    double time;
    ControlId control;
    uint8_t count;
  };

  void on_down(const Layout& layout, const RawKind::Down& down, double time,
               ControlEvents& out);
  void on_up(const Layout& layout, const RawKind::Up& up, double time, ControlEvents& out);
  void on_move(const Layout& layout, const RawKind::Move& move, double time,
               ControlEvents& out);
  void on_leave(ControlEvents& out);
  void end_drag(ControlEvents& out);
  void set_hover(std::optional<ControlId> target, double time, ControlEvents& out);
  std::optional<ControlId> hit(const Layout& layout, Point position) const;

  bool tip_armed_ = false;
  double tip_start_ = 0.0;
  std::optional<LastClick> last_click_;
  std::vector<uint16_t> shown_pages_;
  std::variant<Idle, Pressed, Armed, Dragging> press_;
  double press_time_ = 0.0;
  GestureSettings settings_;
  std::optional<ControlId> hover_;
  std::optional<ControlId> focus_;
};

}  // namespace orvane::core
