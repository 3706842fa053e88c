#pragma once
// What a widget needs to draw one control, computed before each render: the value part
// comes from the control's binding, the interaction flags from the editor view.

#include <cstdint>
#include <optional>

namespace orvane::core {

/// The display state of one control.
struct ControlState {
  /// Normalised value 0..1.
  float value = 0.0f;
  /// Where value arcs start: 0.5 for bipolar parameters, else 0.
  float origin = 0.0f;
  /// Discrete positions: 2 for toggles, the option count for selectors, 0 when continuous.
  uint16_t steps = 0;
  bool hovered = false;
  bool pressed = false;
  bool focused = false;
  /// A tab whose page is the one shown.
  bool selected = false;
  /// Inactive: drawn faded, still taking input.
  bool dimmed = false;
  /// Where the host's modulation puts the value the engine hears, normalised; absent while
  /// the host modulates nothing.
  std::optional<float> modulated = std::nullopt;
  /// The host's colour for this control's parameter (mapped, automated), 0xAARRGGBB; 0 for none.
  uint32_t indication = 0;

  friend constexpr bool operator==(const ControlState&, const ControlState&) = default;
};

}  // namespace orvane::core
