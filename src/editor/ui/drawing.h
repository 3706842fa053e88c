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

/// `rect` with each edge moved to the nearest device-pixel edge, so that a box and its
/// hairline land on whole pixels at every scale.
core::Rect on_device_grid(const core::Rect& rect, const core::Transform& transform);

/// Fills `rect`, its edges on the device grid, with corners of radius 3.
void fill_rounded(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                  const core::Transform& transform);

/// Strokes a rounded outline `width` wide that lies wholly inside `rect` with its edges on
/// the device grid; boxes pass one device pixel (1 / scale), which then covers exactly one
/// column and one row of pixels on each side.
void outline_in(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                const core::Transform& transform, float width);

/// One line of editor text starting at `x`, centred on `rect` vertically and cut to it.
void label(const Lettering& lettering, const core::Pixels& target, std::string_view text, const core::Rect& rect,
           float x, const core::Rgba& colour, const core::Transform& transform);

/// A dialog button: the accent fill when primary, the hover wash when hovered, a hairline
/// outline and the label centred in `text`.
void button(const Lettering& lettering, const core::Pixels& target, std::string_view text, const core::Rect& rect,
            bool hovered, bool primary, const core::Transform& transform);

/// The three-dots marker of rows with a context menu, centred on (cx, cy).
void dots(const core::Pixels& target, const core::Rgba& colour, const core::Transform& transform, float cx, float cy);

/// The close cross in `rect`, washed and in `text` when hovered, else in `icon`.
void draw_close(const core::Pixels& target, const core::Rect& rect, bool hovered, const core::Transform& transform);

/// A `w` x `h` dialog centred over `outer`, kept 2 units inside a `surface` and on whole units.
core::Rect centred_over(const core::Rect& outer, float w, float h, core::Size surface);

/// The baseline that centres a line of editor text on the middle of a box of height `h` at `y`.
float centred_baseline(const Lettering& lettering, float y, float h);

}  // namespace orvane::editor
