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
using orvane::core::Image;
using orvane::core::Pixels;
using orvane::core::Point;
using orvane::core::Rect;
using orvane::core::Rgba;
using orvane::core::Transform;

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
  canvas.stroke(colour, width, Cap::Round, Join::Round);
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

void CrushView::draw_dry(Canvas& canvas, const PlotArea& plot) const {
  const Point midline[] = {{plot.x0, plot.y_mid}, {plot.x0 + plot.width, plot.y_mid}};
  stroke_line(canvas, midline, settings_.midline.with_alpha(), 1.0f);
  // Without a finite width no point has a place.
  if (!std::isfinite(plot.width)) return;
  const uint32_t n = plot.point_count();
  const std::vector<CyclePoint> cycle = crush_cycle(cycle_settings(*last_values_), n);
  const auto alpha = static_cast<uint8_t>(std::round(dsp::clamp_finite(settings_.dry_alpha, 0.0f, 1.0f) * 255.0f));
  std::vector<Point> line(n);
  for (uint32_t j = 0; j < n; ++j) line[j] = plot.at(j, n, cycle[j][0]);
  stroke_line(canvas, line, settings_.dry_colour.with_alpha(alpha), 1.0f);
}

bool CrushView::paste_plate(const Pixels& target, const Rect& rect, const Transform& transform) {
  // Cairo's coverage is the same after a shift by whole pixels and nothing else, so any
  // other transform draws everything afresh.
  const bool whole_shift = transform.kx == 0.0f && transform.ky == 0.0f && std::isfinite(transform.tx) &&
                           std::isfinite(transform.ty) && transform.tx == std::round(transform.tx) &&
                           transform.ty == std::round(transform.ty) && std::abs(transform.tx) < 1e6f &&
                           std::abs(transform.ty) < 1e6f;
  const double sx = transform.sx;
  const double sy = transform.sy;
  if (!whole_shift || !(sx > 0.0 && sx < 1e3) || !(sy > 0.0 && sy < 1e3) || !finite(rect)) return false;
  const auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
  const bool fresh = plate_ && same(plate_->rect.x, rect.x) && same(plate_->rect.y, rect.y) &&
                     same(plate_->rect.w, rect.w) && same(plate_->rect.h, rect.h) && same(plate_->sx, transform.sx) &&
                     same(plate_->sy, transform.sy);
  if (!fresh) {
    plate_.reset();
    const PlotArea plot = PlotArea::inside(rect, settings_.inset);
    if (!std::isfinite(plot.width) || !std::isfinite(plot.half_height) || !std::isfinite(plot.x0) ||
        !std::isfinite(plot.y_mid)) {
      return false;
    }
    // Half the width of the zero line and the dry trace, which end in round caps, and a
    // pixel more for their anti-aliased edge.
    constexpr double REACH = 0.5;
    const double left = std::floor((std::min(plot.x0, plot.x0 + plot.width) - REACH) * sx) - 1.0;
    const double right = std::ceil((std::max(plot.x0, plot.x0 + plot.width) + REACH) * sx) + 1.0;
    const double top = std::floor((plot.y_mid - std::abs(plot.half_height) - REACH) * sy) - 1.0;
    const double bottom = std::ceil((plot.y_mid + std::abs(plot.half_height) + REACH) * sy) + 1.0;
    // Only pixels the window covers whole hold exactly the background beneath the lines,
    // whatever was under the window.
    const bool inside = left >= std::ceil(static_cast<double>(rect.x) * sx) &&
                        right <= std::floor((static_cast<double>(rect.x) + rect.w) * sx) &&
                        top >= std::ceil(static_cast<double>(rect.y) * sy) &&
                        bottom <= std::floor((static_cast<double>(rect.y) + rect.h) * sy);
    // Beyond a few screens the plate would cost more memory than it saves time.
    constexpr double MOST_PIXELS = 16.0 * 1024 * 1024;
    if (!inside || (right - left) * (bottom - top) > MOST_PIXELS) return false;
    Plate plate{.pixels = {},
                .rect = rect,
                .sx = transform.sx,
                .sy = transform.sy,
                .x = static_cast<int32_t>(left),
                .y = static_cast<int32_t>(top)};
    plate.pixels.resize(static_cast<uint32_t>(right - left), static_cast<uint32_t>(bottom - top));
    const Rgb& bg = settings_.background;
    std::ranges::fill(plate.pixels.words(), orvane::core::argb(255, bg.r, bg.g, bg.b));
    {
      Canvas canvas(plate.pixels.pixels(), Transform{transform.sx, 0.0f, 0.0f, transform.sy, static_cast<float>(-left),
                                                     static_cast<float>(-top)});
      draw_dry(canvas, plot);
    }
    plate_ = std::move(plate);
  }
  const Image& pixels = plate_->pixels;
  const Pixels from{const_cast<uint32_t*>(pixels.words().data()), pixels.width(), pixels.height(), pixels.width()};
  copy_pixels(from, target, plate_->x + static_cast<int32_t>(transform.tx), plate_->y + static_cast<int32_t>(transform.ty));
  return true;
}

void CrushView::draw(const Pixels& target, const Rect& rect, const Transform& transform,
                     const orvane::core::ControlState&) {
  // The window, even before there is anything to show in it.
  if (finite(rect) && rect.w >= 0.0f && rect.h >= 0.0f) {
    Canvas canvas(target, transform);
    canvas.rect(rect);
    canvas.fill(settings_.background.with_alpha());
  }
  if (!last_values_) return;

  // The zero line and the dry trace under the wet one, pasted when they can be. The paste
  // writes the pixels directly, so no canvas is open over them meanwhile.
  const bool pasted = paste_plate(target, rect, transform);
  Canvas canvas(target, transform);
  const PlotArea plot = PlotArea::inside(rect, settings_.inset);
  if (!pasted) draw_dry(canvas, plot);

  // The cycle, sampled about once per logical unit.
  if (!std::isfinite(plot.width)) return;
  const uint32_t n = plot.point_count();
  const std::vector<CyclePoint> cycle = crush_cycle(cycle_settings(*last_values_), n);
  std::vector<Point> line(n);
  for (uint32_t j = 0; j < n; ++j) line[j] = plot.at(j, n, cycle[j][1]);
  stroke_line(canvas, line, settings_.wet_colour.with_alpha(), settings_.wet_width);
}

}  // namespace marl::ui
