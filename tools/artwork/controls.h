#pragma once
// The faceplate's controls and the product's parameters as the artwork needs them: the
// printing is laid out around the editor's own control rectangles and its scales are
// marked at the angles the knobs really take, so the two cannot drift apart.

#include <string_view>

#include "artwork/geometry.h"

namespace ostrel::art {

/// The faceplate's logical size.
inline constexpr double FACEPLATE_WIDTH = 1290.0;
inline constexpr double FACEPLATE_HEIGHT = 150.0;

/// The rectangle of the control called `name`; stops the generator when there is none.
Box control_box(std::string_view name);

/// Stops the generator when lettering `text`, covering `printed`, reaches into any
/// control's rectangle: a sprite would be drawn over it there.
void require_clear_of_controls(const Box& printed, std::string_view text);

/// The knob angle, in degrees clockwise from straight up, at which the parameter called
/// `param` takes the plain value `value`.
double knob_angle(std::string_view param, float value);

}  // namespace ostrel::art
