#include "editor/ui/tip.h"

#include <algorithm>
#include <cmath>

#include "editor/ui/box_memo.h"
#include "editor/ui/drawing.h"
#include "editor/ui/message_lines.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

// Space between the text and the box's sides, and above and below the line.
constexpr float PAD_X = 6.0f;
constexpr float PAD_Y = 3.0f;
// Nearest the box comes to the surface's edges, and its gap to the control.
constexpr float EDGE = 2.0f;
constexpr float GAP = 4.0f;
// How far a notice floats above the surface's bottom edge.
constexpr float NOTICE_LIFT = 3.0f;

}  // namespace

core::Size Tip::box_size(float scale) const {
  const text::LineMetrics m = lettering_.metrics(TEXT_SIZE);
  float widest = 0.0f;
  for (const std::string& line : lines_) widest = std::max(widest, lettering_.width(line, TEXT_SIZE, scale));
  const float spread = static_cast<float>(lines_.size() - 1) * LINE_PITCH;
  return {2.0f * PAD_X + widest, m.ascent - m.descent + spread + 2.0f * PAD_Y};
}

void Tip::place(core::Point top_left, core::Size box) {
  rect_ = {top_left.x, top_left.y, box.w, box.h};
  origin_ = {top_left.x + PAD_X, top_left.y + PAD_Y + lettering_.metrics(TEXT_SIZE).ascent};
}

Tip::Tip(std::string text, const core::Rect& control, core::Size surface, float scale, Lettering lettering)
    : Tip(std::move(text), std::move(lettering)) {
  // Step 1: the text's width plus padding, one line high.
  const core::Size box = box_size(scale);
  // Step 2: centred under the control, then pulled inside the surface; fmin takes the
  // right-hand bound when the centre is not a number.
  const float centred = control.x + control.w / 2.0f - box.w / 2.0f;
  const float left = std::max(std::fmin(centred, surface.w - EDGE - box.w), EDGE);
  // Step 3: below the control when the box still ends inside the surface, else above it.
  const float below = control.y + control.h + GAP;
  const float top = below + box.h <= surface.h - EDGE ? below : std::max(control.y - GAP - box.h, EDGE);
  // Step 4: the text starts inside the padding.
  place({left, top}, box);
}

Tip Tip::centred_low(std::string text, core::Size surface, float scale, Lettering lettering) {
  Tip notice(std::move(text), std::move(lettering));
  const text::LineMetrics m = notice.lettering_.metrics(TEXT_SIZE);
  const float room_w = surface.w - 2.0f * (EDGE + PAD_X);
  const float room_h = surface.h - 2.0f * (EDGE + PAD_Y) - (m.ascent - m.descent);
  const size_t max_lines = room_h > 0.0f ? 1 + static_cast<size_t>(room_h / LINE_PITCH) : 1;
  notice.lines_ = wrap_lines(notice.lettering_, reason_first(notice.text_), room_w, scale, max_lines);
  const core::Size box = notice.box_size(scale);
  notice.place({std::max((surface.w - box.w) / 2.0f, EDGE), std::max(surface.h - NOTICE_LIFT - box.h, EDGE)}, box);
  return notice;
}

void Tip::draw(const core::Pixels& target, const core::Transform& transform) {
  const Theme& theme = current_theme();
  // One memo for the thread's tooltips: each step of a drag makes a new tip in the same box.
  thread_local BoxMemo boxes;
  boxes.draw(target, rect_, theme.panel.rgba(), theme.line.rgba(), transform);
  float baseline = origin_.y;
  for (const std::string& line : lines_) {
    lettering_.draw(target, line, theme.text.rgba(), TEXT_SIZE, transform, origin_.x, baseline, std::nullopt);
    baseline += LINE_PITCH;
  }
}

}  // namespace orvane::editor
