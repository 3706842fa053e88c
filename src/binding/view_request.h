#pragma once
// A request a binding leaves for the editor view, which owns what a binding cannot do
// itself (panels, presets, meters). The controller only holds the list; the view drains it
// after each control event and gives the kinds their meaning.

#include <cstdint>
#include <vector>

#include "core/control.h"

namespace orvane::binding {

/// What a request asks the view to do. The values are fixed: a kind beyond the last does
/// nothing, so products built against a newer framework degrade instead of misfiring.
enum class ViewRequestKind : uint8_t {
  open_menu = 0,
  open_browser = 1,
  open_control_panel = 2,
  show_tab = 3,
  step_preset = 4,
  save = 5,
  save_as = 6,
  init = 7,
  randomise = 8,
  match_level = 9,
  none = 10,
};
static_assert(static_cast<uint8_t>(ViewRequestKind::open_menu) == 0 &&
                  static_cast<uint8_t>(ViewRequestKind::step_preset) == 4 &&
                  static_cast<uint8_t>(ViewRequestKind::match_level) == 9 &&
                  static_cast<uint8_t>(ViewRequestKind::none) == 10,
              "request kinds keep their numbers");

/// One queued request for the editor view.
struct ViewRequest {
  ViewRequestKind kind = ViewRequestKind::open_menu;
  /// Nonzero means forward.
  uint8_t direction = 0;
  core::ControlId control = 0;
  uint32_t param = 0;
  /// The target level in dB of a match-level request.
  float value = 0.0f;
  uint64_t meter = 0;

  friend bool operator==(const ViewRequest&, const ViewRequest&) = default;
};

/// The requests left for the view, oldest first.
using ViewRequests = std::vector<ViewRequest>;

}  // namespace orvane::binding
