#include "editor/ui/list.h"

#include <algorithm>
#include <cmath>

#include "base/fatal.h"
#include "core/canvas.h"
#include "editor/ui/dialog_parts.h"
#include "editor/ui/drawing.h"
#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

using core::RawKind;

// The rows start below a 3-unit margin and inside a 1-unit frame.
constexpr float TOP = 3.0f;
constexpr float SIDE = 1.0f;
// The scroll bar's zone from the right edge, and its track inside it.
constexpr float BAR_ZONE = 9.0f;
// The track runs from 8 to 3 units off the right edge. The thumb's hit test in input spells out
// that 3, so it must follow any change here.
constexpr float TRACK_RIGHT = 8.0f;
constexpr float TRACK_WIDTH = 5.0f;
constexpr float TRACK_INSET = 5.0f;
constexpr float MIN_THUMB = 16.0f;
// Where row text starts, with and without a picture in front of it.
constexpr float TEXT_INSET = 9.0f;
// Inset 9, picture width 18 and a gap of 6.
constexpr float DECORATED_INSET = 33.0f;
constexpr core::Size DECORATION{18.0f, 12.0f};

}  // namespace

List::List(const core::Rect& rect, std::vector<std::string> items, OnChoose on_choose)
    : items(std::move(items)), lettering(Lettering::shared()), on_choose(std::move(on_choose)), rect_(rect) {}

std::pair<float, float> List::thumb() const {
  const float v = visible_height();
  const float track = v - 4.0f;
  const float content = row_height * static_cast<float>(items.size());
  const float height = std::min(track, std::max(MIN_THUMB, v * track / content));
  const float top = std::round(rect_.y + TRACK_INSET + (track - height) * scroll / overflow());
  return {top, std::round(top + height)};
}

core::Rect List::row_rect(size_t row) const {
  return {rect_.x + SIDE, rect_.y + TOP + row_height * static_cast<float>(row) - scroll, row_width(), row_height};
}

std::optional<size_t> List::row_at(core::Point p) const {
  const float x = rect_.x;
  const float y = rect_.y;
  const bool across = p.x >= x + SIDE && p.x < x + rect_.w - SIDE && (!has_bar() || p.x < x + rect_.w - BAR_ZONE);
  if (!across || p.y < y + TOP || p.y >= y + TOP + visible_height()) return std::nullopt;
  const auto row = static_cast<size_t>(std::floor((p.y - (y + TOP) + scroll) / row_height));
  if (row >= items.size()) return std::nullopt;
  return row;
}

void List::open_at(size_t row) {
  selected = row;
  scroll = std::min(max_scroll(), std::max(row_height * static_cast<float>(row) - (visible_height() - row_height) / 2.0f, 0.0f));
}

void List::fill(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                const core::Transform& transform) {
  core::Canvas canvas(target, transform);
  canvas.rect(rect);
  canvas.fill(colour);
}

void List::draw(const core::Pixels& target, const core::Transform& transform) {
  const Theme& theme = current_theme();
  const float v = visible_height();
  const core::Rect area{rect_.x + SIDE, rect_.y + TOP, row_width(), v};
  fill_rounded(target, rect_, theme.panel.rgba(), transform);
  // The visible rows only.
  const text::LineMetrics m = lettering.metrics(TEXT_SIZE);
  for (auto row = static_cast<size_t>(std::max(std::floor(scroll / row_height), 0.0f)); row < items.size(); ++row) {
    const core::Rect r = row_rect(row);
    if (r.y >= area.y + v) break;
    const float band_top = std::max(r.y, area.y);
    const float band_bottom = std::min(r.y + row_height, area.y + v);
    if (selected == row || hovered == row) {
      const ThemeColour wash = selected == row ? theme.accent : theme.hover;
      fill(target, {area.x, band_top, area.w, band_bottom - band_top}, wash.rgba(), transform);
    }
    const bool dim = row < dim_rows.size() && dim_rows[row];
    const core::Rgba colour = dim ? theme.muted.rgba() : theme.text.rgba();
    float text_x = rect_.x + TEXT_INSET;
    if (decorator) {
      const core::Rect picture{rect_.x + TEXT_INSET, r.y + 3.0f, DECORATION.w, DECORATION.h};
      if (picture.y >= area.y && picture.y + picture.h <= area.y + v) (*decorator)(target, picture, row, colour, transform);
      text_x = rect_.x + DECORATED_INSET;
    }
    lettering.draw(target, items[row], colour, TEXT_SIZE, transform, text_x,
                   r.y + (row_height + m.ascent + m.descent) / 2.0f, area);
  }
  if (has_bar()) {
    const auto [top, bottom] = thumb();
    fill(target, {rect_.x + rect_.w - TRACK_RIGHT, rect_.y + TRACK_INSET, TRACK_WIDTH, rect_.h - 2.0f * TRACK_INSET},
         theme.track.rgba(), transform);
    fill(target, {rect_.x + rect_.w - TRACK_RIGHT, top, TRACK_WIDTH, bottom - top}, theme.thumb.rgba(), transform);
  }
  outline_in(target, rect_, theme.line.rgba(), transform, 1.0f / transform.sx);
}

core::CursorShape List::cursor(core::Point position) const {
  return row_at(position) ? core::CursorShape::PointingHand : core::CursorShape::Arrow;
}

std::optional<core::Rect> List::opaque() const { return opaque_inside_rim(rect_); }

Reply List::input(const core::RawInput& input, EditorState& state) {
  const float right = rect_.x + rect_.w;
  if (const auto* down = std::get_if<RawKind::Down>(&input.kind.value)) {
    const core::Point p = down->position;
    if (has_bar()) {
      const auto [top, bottom] = thumb();
      // A press on the thumb holds it.
      if (p.x >= right - TRACK_RIGHT && p.x < right - 3.0f && p.y >= top && p.y < bottom) {
        drag = {{p.y, scroll}};
        return Reply::Redraw{};
      }
      // A press elsewhere in the bar turns a page towards it.
      if (p.x >= right - BAR_ZONE && p.x < right && p.y >= rect_.y + TOP && p.y < rect_.y + TOP + visible_height()) {
        const float page = visible_height() - row_height;
        scroll = std::clamp(p.y < top ? scroll - page : scroll + page, 0.0f, max_scroll());
        return Reply::Redraw{};
      }
    }
    // Anywhere else a press picks the row under it.
    pressed = row_at(p);
    if (!pressed) return Reply{};
    selected = pressed;
    return Reply::Redraw{};
  }
  if (const auto* up = std::get_if<RawKind::Up>(&input.kind.value)) {
    if (drag) {
      drag.reset();
      return Reply::Redraw{};
    }
    const std::optional<size_t> row = std::exchange(pressed, std::nullopt);
    if (row && row_at(up->position) == row) return on_choose(*row, state);
    return Reply{};
  }
  if (const auto* move = std::get_if<RawKind::Move>(&input.kind.value)) {
    if (drag) {
      if (!has_bar()) base::fatal("dragging implies a bar");
      const auto [top, bottom] = thumb();
      const float travel = visible_height() - 4.0f - (bottom - top);
      scroll = std::clamp(drag->second + (move->position.y - drag->first) * max_scroll() / std::max(travel, 1.0f), 0.0f,
                          max_scroll());
      return Reply::Redraw{};
    }
    const std::optional<size_t> row = row_at(move->position);
    if (row == hovered) return Reply{};
    Reply::Damage damage;
    if (hovered) damage.rects.push_back(row_rect(*hovered));
    if (row) damage.rects.push_back(row_rect(*row));
    hovered = row;
    return damage;
  }
  if (const auto* wheel = std::get_if<RawKind::Wheel>(&input.kind.value)) {
    const float before = scroll;
    scroll = std::clamp(scroll - row_height * wheel->delta.dy, 0.0f, max_scroll());
    return scroll != before ? Reply{Reply::Redraw{}} : Reply{};
  }
  if (const auto* key_event = std::get_if<RawKind::Key>(&input.kind.value)) {
    if (key_event->pressed && !items.empty()) return key(key_event->key, state);
  }
  return Reply{};
}

Reply List::key(core::Key key, EditorState& state) {
  using Tag = core::Key::Tag;
  if (key.tag == Tag::Enter) return selected ? on_choose(*selected, state) : Reply{};
  const auto n = static_cast<ptrdiff_t>(items.size());
  const auto page = static_cast<ptrdiff_t>(std::max(std::floor(visible_height() / row_height), 1.0f));
  const auto current = selected ? std::optional<ptrdiff_t>(static_cast<ptrdiff_t>(*selected)) : std::nullopt;
  // Without a selection the stepping keys start at the first row.
  const auto step = [&](ptrdiff_t by) { return current ? std::clamp(*current + by, ptrdiff_t{0}, n - 1) : 0; };
  ptrdiff_t target = 0;
  switch (key.tag) {
    case Tag::ArrowUp: target = step(-1); break;
    case Tag::ArrowDown: target = step(1); break;
    case Tag::PageUp: target = step(-page); break;
    case Tag::PageDown: target = step(page); break;
    case Tag::Home: target = 0; break;
    case Tag::End: target = n - 1; break;
    default: return Reply{};
  }
  selected = static_cast<size_t>(target);
  // Keep the new row in view, moving the scroll no further than needed.
  const float row_top = row_height * static_cast<float>(target);
  if (scroll > row_top) {
    scroll = std::min(max_scroll(), row_top);
  } else if (scroll + visible_height() < row_top + row_height) {
    scroll = std::min(max_scroll(), std::max(row_top + row_height - visible_height(), 0.0f));
  }
  return Reply::Redraw{};
}

}  // namespace orvane::editor
