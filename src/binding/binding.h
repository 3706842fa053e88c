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

#include "binding/view_request.h"
#include "core/control.h"
#include "core/control_event.h"
#include "core/control_state.h"
#include "core/cursor_shape.h"
#include "model/model.h"
#include "model/param.h"

namespace orvane::binding {

/// What every binding does, in slot order.
class Binding {
 public:
  virtual ~Binding() = default;

  /// Applies one of the control's events through an editor edit.
  virtual void on_event(const core::ControlEvent& event, model::Edit& edit, ViewRequests& requests) = 0;
  /// The value part of the control's display state; the view fills in the interaction flags.
  virtual core::ControlState display(const model::Model& model) const = 0;
  /// The parameters the binding reads, so the editor knows which controls to refresh.
  virtual std::span<const uint32_t> params() const = 0;
  /// Tooltip text of the binding's own; none leaves it to the editor.
  virtual std::optional<std::string> describe(const model::Model& model) const {
    (void)model;
    return std::nullopt;
  }
  /// The pointer shape over the control.
  virtual core::CursorShape cursor() const { return core::CursorShape::NoPreference; }
  /// Checks the binding against its control and the table; may fill in derived fields.
  virtual std::expected<void, std::string> attach(const core::Control& control,
                                                  std::span<const model::ParamSpec> table) = 0;
};

/// The ParamSpec at `index`, or a sentence for the product's author when the table is shorter.
std::expected<const model::ParamSpec*, std::string> spec_of(std::span<const model::ParamSpec> table,
                                                     uint32_t index);

/// Success when the control is of the kind the binding drives, else a sentence naming both.
std::expected<void, std::string> control_is(std::string_view binding, const core::Control& control,
                                            const core::ControlKind& expected);

}  // namespace orvane::binding
