#pragma once
// A request a binding leaves for the editor view, which owns what the model cannot do
// itself (panels, presets, meters). The model only holds the list; the view drains it
// after each control event and gives the kinds their meaning.

#include <cstdint>

#include "core/control.h"

namespace orvane::model {

/// One queued request for the editor view.
struct ViewRequest {
  /// What to do; the view's table of request kinds.
  uint8_t kind = 0;
  /// Nonzero means forward.
  uint8_t direction = 0;
  core::ControlId control = 0;
  uint32_t param = 0;
  /// The target level in dB of a match-level request.
  float value = 0.0f;
  uint64_t meter = 0;

  friend bool operator==(const ViewRequest&, const ViewRequest&) = default;
};

}  // namespace orvane::model
