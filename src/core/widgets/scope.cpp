#include "core/widgets/scope.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "base/fatal.h"
#include "core/canvas.h"

namespace orvane::core {
namespace {

// The premultiplied word of `colour`, as Cairo stores it at full coverage.
uint32_t premultiplied(const Rgba& colour) {
  const auto channel = [&](float c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * colour.a * 255.0f)); };
  return argb(static_cast<uint32_t>(std::lround(std::clamp(colour.a, 0.0f, 1.0f) * 255.0f)), channel(colour.r),
              channel(colour.g), channel(colour.b));
}

// `colour` (premultiplied) at `coverage` ÷ 256 over `under`, per channel, rounding the
// way pixman does.
uint32_t over_at(uint32_t colour, uint32_t coverage, uint32_t under) {
  if (coverage >= 256 && colour >> 24 == 255) return colour;
  const auto div_255 = [](uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
  uint32_t out = 0;
  const uint32_t alpha = ((colour >> 24) * coverage) >> 8;
  for (uint32_t shift = 0; shift < 32; shift += 8) {
    const uint32_t top = (((colour >> shift) & 0xFF) * coverage) >> 8;
    const uint32_t below = (under >> shift) & 0xFF;
    out |= std::min(top + div_255(below * (255 - alpha)), 255u) << shift;
  }
  return out;
}

// The trace in device pixels: x ascending, each sample once.
struct DeviceTrace {
  std::span<const Point> points;

  // y on the line at device x, clamped to the first and last point; `j` is a guess at the
  // segment holding x and moves there, so walking x forward costs little.
  float y_at(float x, size_t& j) const {
    while (j > 0 && points[j].x > x) --j;
    while (j + 2 < points.size() && points[j + 1].x <= x) ++j;
    const Point a = points[j];
    const Point b = points[j + 1];
    if (!(b.x > a.x)) return std::min(a.y, b.y);
    return a.y + (b.y - a.y) * std::clamp((x - a.x) / (b.x - a.x), 0.0f, 1.0f);
  }
};

}  // namespace

bool Scope::draw_by_columns(const Pixels& target, const Transform& transform, float width) {
  // Only an upright, unskewed trace whose points all lie somewhere can be walked by column.
  if (points_.size() < 2 || transform.kx != 0.0f || transform.ky != 0.0f || !(transform.sx > 0.0f) ||
      !(transform.sy > 0.0f)) {
    return false;
  }
  device_.resize(points_.size());
  for (size_t j = 0; j < points_.size(); ++j) {
    device_[j] = {transform.sx * points_[j].x + transform.tx, transform.sy * points_[j].y + transform.ty};
    if (!std::isfinite(device_[j].x) || !std::isfinite(device_[j].y)) return false;
    if (j > 0 && device_[j].x < device_[j - 1].x) return false;
  }
  const DeviceTrace trace{device_};
  const float half = width * transform.sy / 2.0f;
  const float first = device_.front().x;
  const float last = device_.back().x;
  const uint32_t colour = premultiplied(style.trace);
  // Round caps reach half the width past either end.
  const int64_t from = std::max<int64_t>(static_cast<int64_t>(std::floor(first - half)), 0);
  const int64_t to = std::min<int64_t>(static_cast<int64_t>(std::ceil(last + half)), target.width);
  size_t j = 0;
  size_t inside = 0;
  constexpr int PARTS = 2;
  // y at the left edge of the current part, carried from one part to the next.
  float y_left = trace.y_at(static_cast<float>(from), j);
  for (int64_t c = from; c < to; ++c) {
    // Each half of the column on its own, so that a slope keeps its anti-aliased edge.
    // The line crossing a half's middle x at angle θ has a thick band whose vertical cut
    // is the centre line's spread over x ± half·sin θ, plus half·cos θ above and below.
    // Each sample within half the width adds the cut of the round join around it, so the
    // peaks of a trace denser than the columns stay as the stroke would draw them.
    struct Span {
      float top = 0.0f;
      float bottom = -1.0f;
    } spans[PARTS];
    for (int s = 0; s < PARTS; ++s) {
      const float a = static_cast<float>(c) + static_cast<float>(s) / PARTS;
      const float b = a + 1.0f / PARTS;
      const float middle = (a + b) / 2.0f;
      const float y_right = trace.y_at(b, j);
      const float slope = (y_right - y_left) / (b - a);
      y_left = y_right;
      if (middle < first - half || middle > last + half) continue;
      const float norm = std::sqrt(1.0f + slope * slope);
      const float widen = half * std::abs(slope) / norm;
      const float ya = trace.y_at(std::max(middle - widen, first), j);
      const float yb = trace.y_at(std::min(middle + widen, last), j);
      const float reach = half / norm;
      // Past either end only the round cap, the disc around the end point, is there.
      const bool past_end = middle < first || middle > last;
      float low = past_end ? std::numeric_limits<float>::infinity() : std::min(ya, yb) - reach;
      float high = past_end ? -std::numeric_limits<float>::infinity() : std::max(ya, yb) + reach;
      while (inside < device_.size() && device_[inside].x <= static_cast<float>(c) - half - 1.0f) ++inside;
      for (size_t i = inside; i < device_.size() && device_[i].x < middle + half; ++i) {
        const float d = device_[i].x - middle;
        if (d <= -half) continue;
        const float round = std::sqrt(half * half - d * d);
        low = std::min(low, device_[i].y - round);
        high = std::max(high, device_[i].y + round);
      }
      spans[s] = {low, high};
    }
    float top = spans[0].top;
    float bottom = spans[0].bottom;
    for (const Span& span : spans) {
      if (!(span.bottom > span.top)) continue;
      top = bottom > top ? std::min(top, span.top) : span.top;
      bottom = std::max(bottom, span.bottom);
    }
    if (!(bottom > top)) continue;
    const int64_t row_from = std::max<int64_t>(static_cast<int64_t>(std::floor(top)), 0);
    const int64_t row_to = std::min<int64_t>(static_cast<int64_t>(std::ceil(bottom)), target.height);
    // Rows inside every part's span are covered whole.
    float solid_top = top;
    float solid_bottom = bottom;
    for (const Span& span : spans) {
      solid_top = std::max(solid_top, span.top);
      solid_bottom = std::min(solid_bottom, span.bottom);
    }
    const int64_t solid_from = static_cast<int64_t>(std::ceil(solid_top));
    const int64_t solid_to = static_cast<int64_t>(std::floor(solid_bottom));
    for (int64_t r = row_from; r < row_to; ++r) {
      uint32_t& pixel = target.at(static_cast<uint32_t>(c), static_cast<uint32_t>(r));
      if (r >= solid_from && r < solid_to) {
        pixel = over_at(colour, 256, pixel);
        continue;
      }
      float covered = 0.0f;
      for (const Span& span : spans) {
        const float overlap = std::min(span.bottom, static_cast<float>(r + 1)) - std::max(span.top, static_cast<float>(r));
        covered += std::clamp(overlap, 0.0f, 1.0f) / PARTS;
      }
      const auto coverage = static_cast<uint32_t>(covered * 256.0f + 0.5f);
      if (coverage == 0) continue;
      pixel = over_at(colour, coverage, pixel);
    }
  }
  return true;
}

void Scope::draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState&) {
  const float range = style.range;
  if (!(range >= 0.0f)) {
    base::fatal(fmt::format("min > max, or either was NaN. min = {}, max = {}", -range, range));
  }
  const float width = style.line_width;
  // A line of a whole, odd number of pixels centred on a pixel edge would blur over two
  // rows: the middle moves (by at most half a pixel) to where the line lands on whole rows.
  const float middle = rect.y + rect.h / 2.0f;
  const bool odd = std::lround(width * transform.sy) % 2 == 1;
  const float centre = odd ? transform.pixel_edge_y(middle + 0.5f / transform.sy) - 0.5f / transform.sy
                           : transform.pixel_edge_y(middle);
  // A range of 0 pins every sample to the middle rather than scaling by infinity.
  const float gain = range > 0.0f ? std::max(rect.h / 2.0f - width, 0.0f) / range : 0.0f;
  const std::vector<float>& shown = *samples;
  const size_t k = shown.size();
  const float step = k < 3 ? rect.w : rect.w / static_cast<float>(k - 1);

  // A lone sample gives one point, which is not a line: nothing is drawn for it.
  points_.clear();
  if (k == 0) {
    points_.push_back({rect.x, centre});
    points_.push_back({rect.x + rect.w, centre});
  }
  for (size_t j = 0; j < k; ++j) {
    points_.push_back({rect.x + static_cast<float>(j) * step, centre - std::clamp(shown[j], -range, range) * gain});
  }
  Canvas canvas(target, transform);
  if (!draw_by_columns(target, transform, width)) {
    canvas.polyline(points_);
    canvas.stroke(style.trace, width, Cap::Round, Join::Round);
  }
  if (style.baseline) {
    const Point line[] = {{rect.x, centre}, {rect.x + rect.w, centre}};
    canvas.polyline(line);
    canvas.stroke(style.baseline->colour, style.baseline->width, Cap::Butt);
  }
}

}  // namespace orvane::core
