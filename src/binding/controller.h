#pragma once
// Routes what reaches the model from outside: control events go to the binding of their
// control as editor edits, host values go straight in as host edits.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "binding/binding.h"
#include "core/control.h"
#include "core/control_event.h"
#include "core/layout.h"
#include "model/model.h"

namespace orvane::binding {

/// One value from the host: parameter `index` at plain `value`.
struct HostValue {
  uint32_t index = 0;
  float value = 0.0f;
};

/// Every parameter at once (a state load); parameters without a pair go to their defaults.
struct HostSet {
  std::span<const HostValue> pairs{};
};

/// A change that came from the host.
using HostEvent = std::variant<HostValue, HostSet>;

/// The identifier of a control in diagnostics, e.g. "knob.gain" or "radio.mode.2".
std::string svg_id(const core::Control& control);

/// One owned binding per control, indexed by control id.
class Controller {
 public:
  /// Takes the bindings in control-id order.
  explicit Controller(std::vector<std::unique_ptr<Binding>> bindings);

  /// Checks every binding against its control and the table, and lets it fill in what
  /// depends on them. A mismatch is a defect of the product and stops the program.
  void attach(const core::Layout& layout, std::span<const model::ParamSpec> table);

  /// Hands one control event to the control's binding as an editor edit.
  void handle_control(model::Model& model, core::ControlId control, const core::ControlEvent& event);
  /// Takes host values into the model; a complete set also clears the undo history.
  static void handle_host(model::Model& model, const HostEvent& event);

  Binding& binding(core::ControlId control) { return *bindings_[checked(control)]; }
  const Binding& binding(core::ControlId control) const { return *bindings_[checked(control)]; }
  /// The number of bindings, one per control.
  size_t size() const { return bindings_.size(); }
  /// Requests the bindings left for the editor view; the view takes the whole list.
  ViewRequests& requests() { return requests_; }

 private:
  size_t checked(core::ControlId control) const;

  std::vector<std::unique_ptr<Binding>> bindings_;
  ViewRequests requests_;
};

}  // namespace orvane::binding
