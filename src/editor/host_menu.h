#pragma once
// What the editor knows of the host's own menus. Some hosts pop up a menu of theirs over the
// plug-in, where they put automation, modulation and MIDI learn; others only hand over their
// items for the plug-in's own menu. Anything that reaches the host is left here as a request
// and carried out by the shell once the editor's call has returned, since a host answers by
// calling back into the plug-in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/control.h"
#include "core/geom.h"

namespace orvane::editor {

/// A secondary press on control `control`, bound to parameter `param`, at `at`.
struct HostMenuRequest {
  core::ControlId control = 0;
  uint32_t param = 0;
  core::Point at;
};

/// One of the host's own items for a parameter, as its menu would show it.
struct HostItem {
  std::string label;
  bool enabled = true;
  uint32_t action = 0;
};

/// The host's items for parameter `param`, asked for while the editor's menu opens.
using HostItemSource = std::function<std::vector<HostItem>(uint32_t param)>;

/// The host's menus as the editor sees them.
class HostMenu {
 public:
  /// The host can (or can no longer) pop up its menu for a parameter.
  void offer_popup(bool offered) { popup_offered_ = offered; }
  /// True when a secondary press on a control asks the host for its menu.
  bool popup_offered() const { return popup_offered_; }
  /// Asks the host to pop up its menu.
  void ask_popup(HostMenuRequest request) { popup_ = request; }
  /// Takes the popup asked for since the last call.
  std::optional<HostMenuRequest> take_popup() { return std::exchange(popup_, std::nullopt); }

  /// The host's items come from `source` from now on; none: the host has none.
  void set_items(HostItemSource source) { source_ = std::move(source); }
  /// The host's items for parameter `param`.
  std::vector<HostItem> items(uint32_t param) const { return source_ ? source_(param) : std::vector<HostItem>{}; }
  /// Asks the host to perform its item `action` for parameter `param`.
  void ask_perform(uint32_t param, uint32_t action) { perform_ = std::pair{param, action}; }
  /// Takes the (parameter, action) asked for since the last call.
  std::optional<std::pair<uint32_t, uint32_t>> take_perform() { return std::exchange(perform_, std::nullopt); }

 private:
  bool popup_offered_ = false;
  std::optional<HostMenuRequest> popup_;
  HostItemSource source_;
  std::optional<std::pair<uint32_t, uint32_t>> perform_;
};

}  // namespace orvane::editor
