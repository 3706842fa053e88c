#include "editor/ui/message_lines.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "editor/ui/drawing.h"

namespace orvane::editor {
namespace {

constexpr std::string_view ELLIPSIS = "\u2026";
constexpr std::string_view SEPARATOR = ": ";

// The text without the spaces it ends in.
std::string_view trimmed_end(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The byte offsets where a line of `text` may end: after each space, or with `slashes`
// after each slash instead (for a path too long for a line), and at the very end.
std::vector<size_t> break_points(std::string_view text, bool slashes) {
  std::vector<size_t> points;
  const char at = slashes ? '/' : ' ';
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == at) points.push_back(i + 1);
  }
  if (points.empty() || points.back() != text.size()) points.push_back(text.size());
  return points;
}

// The end of the longest run of whole code points from the start of `text` that, with
// `suffix` added, fits in `width`; at least one code point so a line always advances.
size_t characters_fitting(const Lettering& lettering, std::string_view text, std::string_view suffix, float width,
                          float scale) {
  size_t end = 0;
  base::each_code_point(text, [&](int32_t, size_t, size_t next) {
    std::string candidate(text.substr(0, next));
    candidate += suffix;
    if (end > 0 && lettering.width(candidate, TEXT_SIZE, scale) > width) return false;
    end = next;
    return true;
  });
  return end;
}

// The end of the longest line from the start of `text` that, with `suffix` added, fits:
// between words if any do, else at a slash, else between characters.
template <typename Fits>
size_t line_end(const Lettering& lettering, std::string_view text, std::string_view suffix, float width, float scale,
                Fits fits) {
  for (const bool slashes : {false, true}) {
    size_t end = 0;
    for (const size_t point : break_points(text, slashes)) {
      if (!fits(std::string(trimmed_end(text.substr(0, point))) + std::string(suffix))) break;
      end = point;
    }
    if (end > 0) return end;
  }
  return characters_fitting(lettering, text, suffix, width, scale);
}

}  // namespace

std::string reason_first(std::string_view message) {
  // The path starts the message or follows a lead such as "Couldn't save: ".
  size_t path = message.starts_with('/') ? 0 : message.find(": /");
  if (path == std::string_view::npos) return std::string(message);
  if (path > 0) path += SEPARATOR.size();
  // The system's reasons hold no ": ", while a path may; the last one ends the path.
  const size_t split = message.rfind(SEPARATOR);
  if (split == std::string_view::npos || split <= path) return std::string(message);
  const std::string_view reason = message.substr(split + SEPARATOR.size());
  if (reason.empty()) return std::string(message);
  std::string out(message.substr(0, path));
  out += reason;
  out += " \u2014 ";
  out += message.substr(path, split - path);
  return out;
}

std::vector<std::string> wrap_lines(const Lettering& lettering, std::string_view text, float width, float scale,
                                    size_t max_lines) {
  max_lines = std::max<size_t>(max_lines, 1);
  std::vector<std::string> lines;
  const auto fits = [&](const std::string& piece) { return lettering.width(piece, TEXT_SIZE, scale) <= width; };
  while (!text.empty() && lines.size() < max_lines) {
    if (lines.size() + 1 == max_lines && !fits(std::string(trimmed_end(text)))) {
      // The last line: as much as fits before the ellipsis.
      const size_t end = line_end(lettering, text, ELLIPSIS, width, scale, fits);
      lines.push_back(std::string(trimmed_end(text.substr(0, end))) + std::string(ELLIPSIS));
      break;
    }
    const size_t end = line_end(lettering, text, {}, width, scale, fits);
    lines.emplace_back(trimmed_end(text.substr(0, end)));
    text.remove_prefix(end);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

size_t lines_fitting(float height) {
  // A line's letters take about 11 units of its pitch; a line more needs a pitch more.
  constexpr float LETTERS = 11.0f;
  if (!(height > LETTERS + LINE_PITCH)) return 1;
  return 1 + static_cast<size_t>(std::floor((height - LETTERS) / LINE_PITCH));
}

void draw_lines(const Lettering& lettering, const core::Pixels& target, const std::vector<std::string>& lines,
                const core::Rect& rect, float x, const core::Rgba& colour, const core::Transform& transform) {
  const float spread = static_cast<float>(lines.empty() ? 0 : lines.size() - 1) * LINE_PITCH;
  float baseline = centred_baseline(lettering, rect.y, rect.h) - spread / 2.0f;
  for (const std::string& line : lines) {
    lettering.draw(target, line, colour, TEXT_SIZE, transform, x, baseline, rect);
    baseline += LINE_PITCH;
  }
}

void draw_message(const Lettering& lettering, const core::Pixels& target, std::string_view message,
                  const core::Rect& rect, float x, const core::Rgba& colour, const core::Transform& transform) {
  const std::vector<std::string> lines =
      wrap_lines(lettering, reason_first(message), rect.x + rect.w - x, transform.sx, lines_fitting(rect.h));
  draw_lines(lettering, target, lines, rect, x, colour, transform);
}

}  // namespace orvane::editor
