#include "marl/ui/crush_view.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

#include "core/canvas.h"
#include "editor/editor_state.h"
#include "marl/dsp/crush.h"
#include "marl/ui/crush_cycle.h"

namespace marl::ui {
namespace {

using orvane::core::Canvas;
using orvane::core::Cap;
using orvane::core::Join;
using orvane::core::Point;
using orvane::core::Rect;
using orvane::core::Rgba;

// Positions of the values within `CrushViewSettings::parameter_indices`.
enum Slot : size_t { GAIN, AUTO_GAIN, GAMMA, BIT_DEPTH, SMOOTHING, CRUSH_MODE, MIX };

bool finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// Cairo turns a non-finite coordinate into an arbitrary fixed-point one, so a line that
// cannot be placed is left out instead.
void stroke_line(Canvas& canvas, std::span<const Point> points, const Rgba& colour, float width) {
  if (!std::ranges::all_of(points, [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); })) return;
  canvas.polyline(points);
  canvas.stroke(colour, width, Cap::round, Join::round);
}

CycleSettings cycle_settings(const std::array<float, 7>& values) {
  // A NaN toggle compares false, so it counts as off.
  return {.gain_db = values[GAIN],
          .gamma_knob = values[GAMMA],
          .bit_depth = values[BIT_DEPTH],
          .smoothing = values[SMOOTHING],
          .mix = values[MIX],
          .auto_gain = values[AUTO_GAIN] >= 0.5f,
          .symmetric = values[CRUSH_MODE] >= 0.5f};
}

}  // namespace

PlotArea PlotArea::inside(const Rect& rect, float inset) {
  const float half_height = (rect.h - 2.0f * inset) * 0.5f;
  return {rect.x + inset, rect.w - 2.0f * inset, half_height, rect.y + inset + half_height};
}

uint32_t PlotArea::point_count() const { return static_cast<uint32_t>(std::max(width, 2.0f)); }

Point PlotArea::at(uint32_t j, uint32_t n, float v) const {
  return {x0 + (static_cast<float>(j) * width) / static_cast<float>(n - 1), y_mid - std::clamp(v, -1.0f, 1.0f) * half_height};
}

bool CrushView::update(const orvane::editor::EditorState& state) {
  std::array<float, 7> values{};
  for (size_t k = 0; k < values.size(); ++k) values[k] = state.model().value(settings_.parameter_indices[k]);
  // Bit patterns, so that +0 → −0 redraws and a NaN that stays NaN does not.
  const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  const bool changed = !last_values_ || !std::ranges::equal(*last_values_, values, {}, bits, bits);
  last_values_ = values;
  return changed;
}

void CrushView::draw(const orvane::core::Pixels& target, const Rect& rect, const orvane::core::Transform& transform,
                     const orvane::core::ControlState&) {
  Canvas canvas(target, transform);

  // Step 1: the window, even before there is anything to show in it.
  if (finite(rect) && rect.w >= 0.0f && rect.h >= 0.0f) {
    canvas.rect(rect);
    canvas.fill(settings_.background.with_alpha());
  }
  if (!last_values_) return;

  // Step 2: the plot area and its zero line.
  const PlotArea plot = PlotArea::inside(rect, settings_.inset);
  const Point midline[] = {{plot.x0, plot.y_mid}, {plot.x0 + plot.width, plot.y_mid}};
  stroke_line(canvas, midline, settings_.midline.with_alpha(), 1.0f);

  // Step 3: the cycle, sampled about once per logical unit. Without a finite width no
  // point has a place.
  if (!std::isfinite(plot.width)) return;
  const uint32_t n = plot.point_count();
  const std::vector<CyclePoint> cycle = crush_cycle(cycle_settings(*last_values_), n);

  // Step 4: dry under wet.
  const auto alpha = static_cast<uint8_t>(std::round(dsp::clamp_finite(settings_.dry_alpha, 0.0f, 1.0f) * 255.0f));
  const struct {
    Rgba colour;
    float width;
  } traces[] = {{settings_.dry_colour.with_alpha(alpha), 1.0f}, {settings_.wet_colour.with_alpha(), settings_.wet_width}};
  std::vector<Point> line(n);
  for (size_t lane = 0; lane < 2; ++lane) {
    for (uint32_t j = 0; j < n; ++j) line[j] = plot.at(j, n, cycle[j][lane]);
    stroke_line(canvas, line, traces[lane].colour, traces[lane].width);
  }
}

}  // namespace marl::ui
