#pragma once
// The two-column segment meter: a stack of segments per channel, lit up to the level and
// at the hold, in green, amber and red zones. It only draws; the live view moves the
// reading it shares and redraws it when the ballistics say the picture changed.

#include <memory>

#include "core/colour.h"
#include "core/meter_style.h"
#include "core/widget.h"

namespace orvane::core {

/// A level meter with peak hold.
class Meter final : public Widget {
 public:
  /// A meter of `style` showing silence.
  explicit Meter(const MeterStyle& style = MeterStyle{})
      : reading(std::make_shared<MeterReading>()), style(style) {}

  /// Paints both columns: channel 0 on the left, channel 1 (or 0 again for one channel) on
  /// the right.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  /// The colour of the zone a segment whose middle is at `db` belongs to.
  static Rgba zone_colour(const MeterStyle& style, float db);

  /// What is shown; whoever feeds the meter holds another share.
  std::shared_ptr<MeterReading> reading;
  MeterStyle style;
};

}  // namespace orvane::core
