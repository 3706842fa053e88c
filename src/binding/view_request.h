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
  OpenMenu = 0,
  OpenBrowser = 1,
  OpenControlPanel = 2,
  ShowTab = 3,
  StepPreset = 4,
  Save = 5,
  SaveAs = 6,
  Init = 7,
  Randomise = 8,
  MatchLevel = 9,
  None = 10,
};
static_assert(static_cast<uint8_t>(ViewRequestKind::OpenMenu) == 0 &&
                  static_cast<uint8_t>(ViewRequestKind::StepPreset) == 4 &&
                  static_cast<uint8_t>(ViewRequestKind::MatchLevel) == 9 &&
                  static_cast<uint8_t>(ViewRequestKind::None) == 10,
              "request kinds keep their numbers");

/// One queued request for the editor view.
struct ViewRequest {
  ViewRequestKind kind = ViewRequestKind::OpenMenu;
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
