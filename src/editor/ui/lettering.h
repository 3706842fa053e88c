#pragma once
// The one font face and glyph cache that every panel, field, list and tooltip of a thread
// draws with. Copies are handles on the same two objects, so glyphs rasterised for one
// tooltip serve every later one; the cache is borrowed for one call at a time.

#include <memory>
#include <optional>
#include <string_view>

#include "base/ref_cell.h"
#include "core/colour.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "core/transform.h"
#include "text/face.h"
#include "text/text.h"

namespace orvane::editor {

/// The size in logical units of all editor lettering: panels, fields and tooltips.
inline constexpr float TEXT_SIZE = 11.0f;

/// A shared handle on the thread's face and glyph cache.
class Lettering {
 public:
  /// The calling thread's instance, made from the embedded font on first use.
  static Lettering shared();

  /// The face, for styles and metrics.
  const std::shared_ptr<const text::Face>& face() const { return face_; }
  /// The face's ascent and descent (negative) at `size`.
  text::LineMetrics metrics(float size) const { return face_->line_metrics(size); }
  /// The logical width of `text` at `size` as drawn at `scale` pixels per unit.
  float width(std::string_view text, float size, float scale) const;
  /// Draws `text` at `size` in `colour` with its baseline at logical (x, y), cut to `clip`
  /// when there is one; returns the logical x where the pen ended.
  float draw(const core::Pixels& target, std::string_view text, const core::Rgba& colour, float size,
             const core::Transform& transform, float x, float y, std::optional<core::Rect> clip) const;

  /// True when both handles share one face and one cache.
  friend bool operator==(const Lettering& a, const Lettering& b) {
    return a.face_ == b.face_ && a.glyphs_ == b.glyphs_;
  }

 private:
  Lettering(std::shared_ptr<const text::Face> face, std::shared_ptr<base::RefCell<text::Text>> glyphs)
      : face_(std::move(face)), glyphs_(std::move(glyphs)) {}

  std::shared_ptr<const text::Face> face_;
  std::shared_ptr<base::RefCell<text::Text>> glyphs_;
};

}  // namespace orvane::editor
