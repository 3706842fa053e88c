#pragma once
// A binding ties one control of a surface to the parameters it shows and edits: it turns
// the control's gesture events into edits, reports what the control should draw, names
// the parameters it reads, and checks once, when the editor is built, that it fits its
// control and the parameter table.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/control.h"
#include "core/control_event.h"
#include "core/control_state.h"
#include "model/model.h"
#include "model/param.h"

namespace orvane::model {

/// The pointer shape the editor view asks the window for; the window maps each code to a
/// real cursor, and bindings may answer `no_preference` to take their control kind's shape.
enum class CursorShape : uint8_t {
  arrow = 0,
  pointing_hand = 1,
  grabbing_hand = 2,
  up_down = 3,
  left_right = 4,
  text_beam = 5,
  no_preference = 6,
};
static_assert(static_cast<uint8_t>(CursorShape::arrow) == 0 && static_cast<uint8_t>(CursorShape::text_beam) == 5 &&
                  static_cast<uint8_t>(CursorShape::no_preference) == 6,
              "cursor codes are fixed: the window's cursor table is indexed by them");

/// What every binding does, in slot order.
class Binding {
 public:
  virtual ~Binding() = default;

  /// Applies one of the control's events through an editor edit.
  virtual void on_event(const core::ControlEvent& event, Edit& edit) = 0;
  /// The value part of the control's display state; the view fills in the interaction flags.
  virtual core::ControlState display(const Model& model) const = 0;
  /// The parameters the binding reads, so the editor knows which controls to refresh.
  virtual std::span<const uint32_t> params() const = 0;
  /// Tooltip text of the binding's own; none leaves it to the editor.
  virtual std::optional<std::string> describe(const Model& model) const {
    (void)model;
    return std::nullopt;
  }
  /// The pointer shape over the control.
  virtual CursorShape cursor() const { return CursorShape::no_preference; }
  /// Checks the binding against its control and the table; may fill in derived fields.
  virtual std::expected<void, std::string> attach(const core::Control& control,
                                                  std::span<const ParamSpec> table) = 0;
};

/// The ParamSpec at `index`, or a sentence for the product's author when the table is shorter.
std::expected<const ParamSpec*, std::string> spec_of(std::span<const ParamSpec> table,
                                                     uint32_t index);

/// Success when the control is of the kind the binding drives, else a sentence naming both.
std::expected<void, std::string> control_is(std::string_view binding, const core::Control& control,
                                            const core::ControlKind& expected);

}  // namespace orvane::model
