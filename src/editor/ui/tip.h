#pragma once
// The tooltip: one line of text in a small box next to a control, kept inside the
// faceplate. It lies under the control unless that would run off the bottom, and then
// above it. The same box, centred low on the faceplate, carries the editor's notices,
// wrapped to the faceplate's width when they are longer.

#include <string>
#include <vector>

#include "core/geom.h"
#include "core/overlay.h"
#include "editor/ui/lettering.h"

namespace orvane::editor {

/// A one-line text box drawn above everything else.
class Tip final : public core::Overlay {
 public:
  /// A tooltip for the control at `control` on a surface of `surface` logical units, laid
  /// out for `scale` pixels per unit.
  Tip(std::string text, const core::Rect& control, core::Size surface, float scale, Lettering lettering);

  /// A box for `text` centred across the surface and resting near its bottom edge, in as
  /// many lines as the surface's width needs and its height holds.
  static Tip centred_low(std::string text, core::Size surface, float scale, Lettering lettering);

  /// Where the box lies.
  core::Rect rect() const override { return rect_; }
  /// The box with its hairline outline, then the text, in the current theme.
  void draw(const core::Pixels& target, const core::Transform& transform) override;

  /// The text shown.
  const std::string& text() const { return text_; }
  /// The text as laid out, one entry per line.
  const std::vector<std::string>& lines() const { return lines_; }
  /// Where the text starts: x and baseline y.
  core::Point origin() const { return origin_; }

 private:
  Tip(std::string text, Lettering lettering)
      : text_(std::move(text)), lines_{text_}, lettering_(std::move(lettering)) {}
  // The box's width and height for the text at `scale`.
  core::Size box_size(float scale) const;
  // Puts the box's top-left corner at `top_left` and the text inside its padding.
  void place(core::Point top_left, core::Size box);

  std::string text_;
  std::vector<std::string> lines_;
  Lettering lettering_;
  core::Rect rect_;
  core::Point origin_;
};

}  // namespace orvane::editor
