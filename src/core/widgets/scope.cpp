#include "core/widgets/scope.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/fatal.h"
#include "core/canvas.h"

namespace orvane::core {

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
  canvas.polyline(points_);
  canvas.stroke(style.trace, width, Cap::round, Join::round);
  if (style.baseline) {
    const Point line[] = {{rect.x, centre}, {rect.x + rect.w, centre}};
    canvas.polyline(line);
    canvas.stroke(style.baseline->colour, style.baseline->width, Cap::butt);
  }
}

}  // namespace orvane::core
