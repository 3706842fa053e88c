#pragma once
// Draws one widget the way the compositor does (into a buffer whose transform maps the
// control's logical rectangle to pixels with a translation) and reads the result back in
// logical coordinates, so widget tests state positions as the drawing code does.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/colour.h"
#include "core/control_state.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"
#include "core/widget.h"
#include "support/pixel_match.h"

namespace orvane::core {

/// A widget drawn into a transparent buffer covering its rectangle plus a margin.
struct Rendered {
  Image image;
  /// The control's logical rectangle.
  Rect rect;
  float scale = 1.0f;
  /// Pixel position of the buffer's top-left corner on the (unshifted) pixel grid.
  int32_t left = 0;
  int32_t top = 0;

  /// The pixel under logical point `p`; transparent outside the buffer.
  uint32_t at(Point p) const {
    const auto px = static_cast<int64_t>(std::floor(p.x * scale)) - left;
    const auto py = static_cast<int64_t>(std::floor(p.y * scale)) - top;
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return 0;
    return image.at(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
  }
  /// The logical point at the centre of buffer pixel (px, py).
  Point centre_of(uint32_t px, uint32_t py) const {
    return {(static_cast<float>(px) + 0.5f + static_cast<float>(left)) / scale,
            (static_cast<float>(py) + 0.5f + static_cast<float>(top)) / scale};
  }
  /// The control's centre in logical units.
  Point centre() const { return {rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f}; }
};

/// How many pixels of margin the buffer keeps around the control on every side.
inline constexpr int32_t MARGIN = 4;

/// Runs `draw(target, transform)` for a control at `rect` at `scale`, with the transform the
/// compositor would use for a region starting MARGIN pixels above and left of the control.
template <typename Draw>
Rendered render_with(const Rect& rect, float scale, Draw draw) {
  const PixelRect covered = rect.to_physical(scale);
  Rendered out;
  out.rect = rect;
  out.scale = scale;
  out.left = covered.x - MARGIN;
  out.top = covered.y - MARGIN;
  out.image.resize(covered.w + 2 * MARGIN, covered.h + 2 * MARGIN);
  draw(out.image.pixels(),
       Transform::scale_then_translate(scale, static_cast<float>(-out.left), static_cast<float>(-out.top)));
  return out;
}

/// Draws `widget` for a control at `rect` at `scale` in `state`.
inline Rendered render(Widget& widget, const Rect& rect, float scale, const ControlState& state) {
  return render_with(rect, scale, [&](const Pixels& target, const Transform& transform) {
    widget.draw(target, rect, transform, state);
  });
}

/// The premultiplied word Cairo stores for `colour` drawn at full coverage over nothing.
inline uint32_t word_of(const Rgba& colour) {
  const auto channel = [&](float c) { return static_cast<uint32_t>(std::lround(c * colour.a * 255.0f)); };
  return argb(static_cast<uint32_t>(std::lround(colour.a * 255.0f)), channel(colour.r), channel(colour.g),
              channel(colour.b));
}

/// Premultiplied source-over of `top` on `bottom`.
inline uint32_t over(uint32_t top, uint32_t bottom) {
  const uint32_t keep = 255 - alpha_of(top);
  const auto mix = [&](uint32_t t, uint32_t b) { return t + (b * keep + 127) / 255; };
  return argb(mix(alpha_of(top), alpha_of(bottom)), mix(red_of(top), red_of(bottom)),
              mix(green_of(top), green_of(bottom)), mix(blue_of(top), blue_of(bottom)));
}

/// Success when the pixel shows the orange accent at any coverage: red well above blue,
/// which no grey of the palette has. Either way the message names the pixel word.
inline ::testing::AssertionResult orange_ish(uint32_t word) {
  if (static_cast<int>(red_of(word)) - static_cast<int>(blue_of(word)) > 24) {
    return ::testing::AssertionSuccess() << hex_word(word) << " shows the orange accent";
  }
  return ::testing::AssertionFailure() << hex_word(word) << " has no orange in it";
}

}  // namespace orvane::core
