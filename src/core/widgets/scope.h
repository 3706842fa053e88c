#pragma once
// The scope trace: a window of samples drawn left to right as one stroked line around the
// control's middle. It only draws; the live view picks the window (`trigger`) and fills
// the sample list it shares.

#include <memory>
#include <optional>
#include <vector>

#include "core/colour.h"
#include "core/widget.h"

namespace orvane::core {

/// The look of a scope and how often the live view captures for it.
struct ScopeStyle {
  /// A line through the middle, stroked over the trace.
  struct Baseline {
    Rgba colour;
    float width = 1.0f;

    friend bool operator==(const Baseline&, const Baseline&) = default;
  };

  std::optional<Baseline> baseline;
  Rgba trace = Rgba::of(226, 38, 46);
  /// Least time between captures in ms; 0 captures on every tick.
  double update_interval = 0.0;
  /// The sample value drawn at the top and bottom edges.
  float range = 1.0f;
  /// How far below zero a dip must go to arm the trigger.
  float trigger_threshold = 0.01f;
  float line_width = 1.0f;

  friend bool operator==(const ScopeStyle&, const ScopeStyle&) = default;
};

/// A scope trace.
class Scope final : public Widget {
 public:
  /// A scope of `style` with no samples.
  explicit Scope(const ScopeStyle& style = ScopeStyle{})
      : style(style), samples(std::make_shared<std::vector<float>>()) {}

  /// Draws the samples as a line (a flat line without samples, nothing for one sample),
  /// then strokes the baseline when the style has one. A negative range stops the program.
  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override;

  ScopeStyle style;
  /// What is shown; whoever feeds the scope holds another share.
  std::shared_ptr<std::vector<float>> samples;

 private:
  // Paints the line through `points_` one pixel column at a time, each column covering
  // what the line passes through there, so the cost follows the columns and rows touched
  // rather than the samples; false (nothing drawn) when the transform or the points do not
  // allow it and the line must be stroked.
  bool draw_by_columns(const Pixels& target, const Transform& transform, float width);

  // The trace's points, logical and in the target's pixels, kept so a redraw reuses their
  // storage.
  std::vector<Point> points_;
  std::vector<Point> device_;
};

}  // namespace orvane::core
