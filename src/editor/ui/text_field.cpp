#include "editor/ui/text_field.h"

#include <cmath>

#include "base/utf8.h"
#include "editor/ui/drawing.h"
#include "editor/ui/list.h"
#include "editor/ui/theme.h"
#include "model/unicode_text.h"

namespace orvane::editor {
namespace {

using core::RawKind;

// The text starts 6 units inside the field and is cut 5 units inside it.
constexpr float TEXT_INSET = 6.0f;
// One unit wider than the text's inset, so a caret at position 0 still lies inside the clip.
constexpr float CLIP_INSET = 5.0f;
// Scales closer than this are the same scale.
constexpr float SAME_SCALE = 1.1920929e-7f;

bool is_control(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

}  // namespace

TextField::TextField(const core::Rect& rect, std::string_view text, OnCommit on_commit, TextSources sources)
    : on_commit(std::move(on_commit)), sources(std::move(sources)), lettering_(Lettering::shared()), rect_(rect) {
  // A name read from a file may be longer than any field holds.
  set_text(text);
}

// Walks the whole text on each call. The callback's true means carry on.
size_t TextField::len() const {
  size_t count = 0;
  base::each_code_point(text_, [&](int32_t, size_t, size_t) { return ++count, true; });
  return count;
}

// A position at or past the end gives the text's size. In "éa", position 1 is byte 2, and
// positions 2 and above give byte 3.
size_t TextField::byte_of(size_t i) const {
  size_t at = text_.size();
  size_t index = 0;
  base::each_code_point(text_, [&](int32_t, size_t begin, size_t) {
    if (index++ < i) return true;
    at = begin;
    return false;
  });
  return at;
}

// Measures at the scale of the last draw, which is why draw updates scale_ before it asks for any
// position.
float TextField::x_of(size_t i) const {
  return lettering_.width(std::string_view(text_).substr(0, byte_of(i)), TEXT_SIZE, scale_);
}

void TextField::select(size_t anchor, size_t caret) {
  const size_t count = len();
  anchor_ = std::min(anchor, count);
  caret_ = std::min(caret, count);
  keep_caret_visible();
}

void TextField::keep_caret_visible() {
  const float e = x_of(caret_);
  if (scroll_ > e) {
    scroll_ = e;
  } else if (e > scroll_ + text_width()) {
    scroll_ = e - text_width();
  }
  // Pulls the text back after it gets shorter, so no gap opens on the right. With room for 100,
  // scroll 30 and text now 110 wide, the scroll drops to 10.
  scroll_ = std::max(0.0f, std::min(scroll_, std::max(x_of(len()) - text_width(), 0.0f)));
}

// Undoes the inset and the scroll, then tries each position; a point beyond either end of the text
// gives the first or last one.
size_t TextField::position_at(float px) const {
  const float target = px - (rect_.x + TEXT_INSET) + scroll_;
  size_t best = 0;
  float best_distance = INFINITY;
  // Strictly nearer only, so the lower of two equally near positions wins.
  for (size_t i = 0, count = len(); i <= count; ++i) {
    const float distance = std::abs(x_of(i) - target);
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// Needs from <= to. Both byte offsets are worked out before the erase, while the text is still
// whole.
void TextField::remove(size_t from, size_t to) {
  const size_t begin = byte_of(from);
  text_.erase(begin, byte_of(to) - begin);
  caret_ = anchor_ = from;
}

// The result tells Backspace and Delete whether the key is used up or must still remove one
// character.
bool TextField::delete_selection() {
  const auto [start, end] = selection();
  if (start == end) return false;
  remove(start, end);
  return true;
}

void TextField::insert(char32_t ch) {
  if (is_control(ch)) return;
  // A full field still accepts a character over a selection, since deleting it makes room.
  if (anchor_ == caret_ && len() >= max_chars) return;
  delete_selection();
  std::string encoded;
  base::append_utf8(encoded, ch);
  text_.insert(byte_of(caret_), encoded);
  caret_ = anchor_ = caret_ + 1;
}

// The selection goes first, which frees its characters for the limit. Malformed input becomes
// U+FFFD and a control character becomes a space, so "a" and "b" on two lines paste as "a b".
// Whatever exceeds max_chars is dropped.
void TextField::paste(std::string_view text) {
  delete_selection();
  base::each_code_point(model::trim(text), [&](int32_t cp, size_t, size_t) {
    if (len() >= max_chars) return false;
    const auto ch = cp < 0 ? U'\uFFFD' : static_cast<char32_t>(cp);
    insert(is_control(ch) ? U' ' : ch);
    return true;
  });
  keep_caret_visible();
}

void TextField::set_text(std::string_view text) {
  text_ = text;
  // For a text within the limit byte_of gives its size, and erasing from there removes nothing.
  text_.erase(byte_of(max_chars));
  caret_ = len();
  // Anchor at 0 and caret at the end select everything, so the next typed character replaces the
  // text.
  anchor_ = 0;
  scroll_ = 0.0f;
}

core::CursorShape TextField::cursor(core::Point) const { return core::CursorShape::TextBeam; }

void TextField::draw(const core::Pixels& target, const core::Transform& transform) {
  const Theme& theme = current_theme();
  const float s = transform.sx;
  // Text measured at another scale has other widths.
  if (std::abs(s - scale_) > SAME_SCALE) {
    scale_ = s;
    keep_caret_visible();
  }
  const float pixel = 1.0f / s;
  fill_rounded(target, rect_, theme.panel.rgba(), transform);
  const text::LineMetrics m = lettering_.metrics(TEXT_SIZE);
  const float top = rect_.y + rect_.h / 2.0f - (m.ascent - m.descent) / 2.0f;
  const float height = m.ascent - m.descent;
  const float x0 = rect_.x + TEXT_INSET - scroll_;
  const float left = rect_.x + CLIP_INSET;
  const float right = rect_.x + rect_.w - CLIP_INSET;
  if (const auto [start, end] = selection(); start != end) {
    const float from = std::max(x0 + x_of(start), left);
    const float to = std::min(x0 + x_of(end), right);
    if (to > from) List::fill(target, {from, top, to - from, height}, theme.accent.rgba(), transform);
  }
  lettering_.draw(target, text_, theme.text.rgba(), TEXT_SIZE, transform, x0, top + m.ascent,
                  core::Rect{left, rect_.y, right - left, rect_.h});
  // The caret on a device-pixel boundary, so it stays one crisp pixel wide.
  const float cx = std::round((x0 + x_of(caret_)) * s) / s;
  if (cx >= left && cx <= right) List::fill(target, {cx, top, pixel, height}, theme.text.rgba(), transform);
  outline_in(target, rect_, theme.line.rgba(), transform, pixel);
}

Reply TextField::input(const core::RawInput& input, EditorState& state) {
  if (const auto* down = std::get_if<RawKind::Down>(&input.kind.value)) {
    caret_ = position_at(down->position.x);
    // With shift the old anchor stays, and the press extends the selection.
    if (!down->modifiers.shift) anchor_ = caret_;
    dragging_ = true;
    return Reply::Redraw{};
  }
  if (std::holds_alternative<RawKind::Up>(input.kind.value)) {
    dragging_ = false;
    return Reply{};
  }
  if (const auto* move = std::get_if<RawKind::Move>(&input.kind.value)) {
    if (!dragging_) return Reply{};
    // A pointer beyond the field's edge can reach hidden characters, and the next call scrolls
    // them into view.
    caret_ = position_at(move->position.x);
    keep_caret_visible();
    return Reply::Damage{{rect_}};
  }
  if (const auto* key_event = std::get_if<RawKind::Key>(&input.kind.value)) {
    if (key_event->pressed) return key(*key_event, state);
  }
  return Reply{};
}

Reply TextField::key(const RawKind::Key& key, EditorState& state) {
  using Tag = core::Key::Tag;
  const bool shift = key.modifiers.shift;
  const auto [start, end] = selection();
  const size_t count = len();
  const auto move_to = [&](size_t position) {
    caret_ = position;
    if (!shift) anchor_ = caret_;
  };
  switch (key.key.tag) {
    case Tag::Character: {
      const char32_t ch = key.key.character;
      const bool shortcut = key.modifiers.control || key.modifiers.command;
      if (key.modifiers.command && (ch == U'a' || ch == U'A')) {
        anchor_ = 0;
        caret_ = count;
      } else if (shortcut && (ch == U'v' || ch == U'V')) {
        const std::optional<std::string> pasted =
            sources.paste && *sources.paste ? (*sources.paste)() : std::optional<std::string>{};
        if (!pasted) return Reply{};
        paste(*pasted);
        return Reply::Redraw{};
      } else if (shortcut) {
        return Reply{};
      } else {
        insert(ch);
      }
      break;
    }
    case Tag::Enter:
      return on_commit ? on_commit(text_, state) : Reply{};
    case Tag::Backspace:
      if (!delete_selection() && caret_ > 0) remove(caret_ - 1, caret_);
      break;
    case Tag::Delete:
      if (!delete_selection() && caret_ < count) remove(caret_, caret_ + 1);
      break;
    case Tag::ArrowLeft:
      if (start != end && !shift) {
        caret_ = anchor_ = start;
      } else {
        move_to(caret_ > 0 ? caret_ - 1 : 0);
      }
      break;
    case Tag::ArrowRight:
      if (start != end && !shift) {
        caret_ = anchor_ = end;
      } else {
        move_to(std::min(caret_ + 1, count));
      }
      break;
    case Tag::ArrowUp:
    case Tag::Home:
      move_to(0);
      break;
    case Tag::ArrowDown:
    case Tag::End:
      move_to(count);
      break;
    default:
      // Escape belongs to the view, which closes the top panel.
      return Reply{};
  }
  keep_caret_visible();
  return Reply::Redraw{};
}

bool TextField::ask() {
  if (!sources.prompter) return false;
  prompted = true;
  if (!prompt) prompt = sources.prompter->prompt(prompt_label, text_);
  return true;
}

Reply TextField::poll(EditorState& state) {
  if (!ask() || !prompt) return Reply{};
  PromptAnswer answer = prompt->answer();
  if (std::holds_alternative<PromptAnswer::Pending>(answer.value)) return Reply{};
  prompt.reset();
  const auto* text = std::get_if<std::string>(&answer.value);
  if (text == nullptr) return Reply::Close{};
  set_text(*text);
  Reply committed = on_commit ? on_commit(text_, state) : Reply{};
  return committed.ends_panel() ? std::move(committed) : Reply{Reply::Redraw{}};
}

}  // namespace orvane::editor
