#pragma once
// The drawing routines that panels, fields and tooltips share, so that every box of the
// editor has the same corners, the same hairline outline and the same text placement.

#include <string_view>

#include "core/colour.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"
#include "editor/ui/lettering.h"

namespace orvane::editor {

/// The corner radius of every editor box.
inline constexpr float BOX_RADIUS = 3.0f;

/// Fills `rect` with corners of radius 3.
void fill_rounded(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                  const core::Transform& transform);

/// Strokes a rounded outline `width` wide that lies wholly inside `rect`; boxes pass one
/// device pixel (1 / scale).
void outline_in(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                const core::Transform& transform, float width);

/// One line of editor text starting at `x`, centred on `rect` vertically and cut to it.
void label(const Lettering& lettering, const core::Pixels& target, std::string_view text, const core::Rect& rect,
           float x, const core::Rgba& colour, const core::Transform& transform);

/// The baseline that centres a line of editor text on the middle of a box of height `h` at `y`.
float centred_baseline(const Lettering& lettering, float y, float h);

}  // namespace orvane::editor
