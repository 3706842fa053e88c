#pragma once
// Messages laid out in the lines a box has room for: a status line, a dialog's error line,
// a notice. A message the user needs is never cut mid-word: it wraps after spaces (and
// after the slashes of a long path), and what still does not fit ends in an ellipsis at a
// word. File errors name a path and then the reason; in a narrow box the path alone would
// fill it, so the reason goes first.

#include <string>
#include <string_view>
#include <vector>

#include "core/colour.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"
#include "editor/ui/lettering.h"

namespace orvane::editor {

/// The distance between the baselines of two lines of editor text.
inline constexpr float LINE_PITCH = 13.0f;

/// "{path}: {reason}" (after any "{what}: " lead) becomes "{reason} — {path}"; any other
/// message comes back as it is.
std::string reason_first(std::string_view message);

/// `text` in at most `max_lines` (at least 1) lines no wider than `width` at the editor's
/// text size as drawn at `scale`. A single word wider than a line is broken where it must.
std::vector<std::string> wrap_lines(const Lettering& lettering, std::string_view text, float width, float scale,
                                    size_t max_lines);

/// How many lines fit in a box `height` high.
size_t lines_fitting(float height);

/// Draws `lines` from `x`, as a block centred vertically on `rect` and cut to it.
void draw_lines(const Lettering& lettering, const core::Pixels& target, const std::vector<std::string>& lines,
                const core::Rect& rect, float x, const core::Rgba& colour, const core::Transform& transform);

/// The message laid out for `rect` from `x` (reason first, wrapped, elided) and drawn.
void draw_message(const Lettering& lettering, const core::Pixels& target, std::string_view message,
                  const core::Rect& rect, float x, const core::Rgba& colour, const core::Transform& transform);

}  // namespace orvane::editor
