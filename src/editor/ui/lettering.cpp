#include "editor/ui/lettering.h"

#include "text/font_data.h"

namespace orvane::editor {
namespace {

constexpr std::string_view GLYPHS_IN_USE =
    "the glyph cache is already borrowed: measure or draw text outside another text call";

}  // namespace

Lettering Lettering::shared() {
  // Names in scripts the embedded font lacks are drawn from the system's fonts.
  thread_local const Lettering INSTANCE(
      std::make_shared<const text::Face>(text::JOST_MEDIUM, 0),
      std::make_shared<base::RefCell<text::Text>>(
          std::make_unique<text::Text>(std::make_unique<text::FallbackFonts>())));
  return INSTANCE;
}

float Lettering::width(std::string_view text, float size, float scale) const {
  // The borrow is a temporary that ends with this statement, which frees the cache for the next
  // call.
  return glyphs_->borrow_mut(GLYPHS_IN_USE)->width(*face_, text, size, scale);
}

float Lettering::draw(const core::Pixels& target, std::string_view text, const core::Rgba& colour, float size,
                      const core::Transform& transform, float x, float y, std::optional<core::Rect> clip) const {
  const text::TextStyle style{face_, colour, size};
  return glyphs_->borrow_mut(GLYPHS_IN_USE)->draw_clipped(target, text, style, transform, x, y, clip);
}

}  // namespace orvane::editor
