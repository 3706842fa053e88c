/*
 * Paints a fader from however many layers its skin has, choosing layers by their count and by the
 * dimmed state. With one layer at most, a primitive slot goes under the image; otherwise the
 * track, an optional lit part and the thumb are stacked in that order. The raster is prepared for
 * the transform's density before anything is drawn from it.
 */
#include "core/widgets/sprite_fader.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/fader_geometry.h"
#include "core/widgets/fader.h"

namespace orvane::core {

bool SpriteFader::draws_dimmed() const { return raster_->borrow(SKIN_RASTER_IN_USE)->layer_count() == 4; }

void SpriteFader::draw_slot(const Pixels& target, const Rect& rect, const Transform& transform,
                            const ControlState& state) const {
  if (stepped_) {
    Selector::draw_slot(target, rect, transform, state, colours_);
  } else {
    const Fader::Colours fader{colours_.slot, colours_.accent, colours_.thumb, colours_.thumb_hot, colours_.grip};
    Fader::draw_slot(target, rect, transform, state, fader);
  }
}

void SpriteFader::draw(const Pixels& target, const Rect& rect, const Transform& transform,
                       const ControlState& state) {
  const FaderGeometry geometry = FaderGeometry::of(rect);
  // Value 1 puts the thumb at the top of the rectangle and value 0 a full travel lower.
  const float top = rect.y + geometry.travel() * (1.0f - std::clamp(state.value, 0.0f, 1.0f));
  const Point corner{rect.x, rect.y};

  auto raster = raster_->borrow_mut(SKIN_RASTER_IN_USE);
  const float density = transform.density();
  raster->prepare(density);
  const size_t n = raster->layer_count();
  if (n <= 1) {
    draw_slot(target, rect, transform, state);
    Canvas canvas(target, transform);
    raster->draw(canvas, 0, {rect.x, top}, density);
    return;
  }

  Canvas canvas(target, transform);
  raster->draw(canvas, 0, corner, density);
  const bool own_dimmed_look = n == 4 && state.dimmed;
  if (n >= 3 && !own_dimmed_look) {
    // The lit track starts at the thumb's middle, so its upper edge is hidden behind the thumb.
    const float lit_top = top + geometry.t / 2.0f;
    raster->fill(canvas, 1, corner, density, {rect.x, lit_top, rect.w, rect.y + rect.h - lit_top});
  }
  // Two layers give thumb 1 and three give thumb 2; four give 2 normally and 3 while dimmed.
  const size_t thumb = n == 4 && !state.dimmed ? 2 : n - 1;
  raster->draw(canvas, thumb, {rect.x, top}, density);
}

}  // namespace orvane::core
