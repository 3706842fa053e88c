#pragma once
// A one-line text editor: the Save As name, the browser's search and its inline renames.
// Positions count characters, not bytes. A new field holds its text wholly selected, so
// the first key typed replaces it. Where a host offers a prompter, the field can hand its
// text to it instead (prompt mode) and takes the answer on a later poll.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/ui/lettering.h"
#include "editor/ui/panel.h"
#include "editor/ui/prompt.h"
#include "editor/ui/text_sources.h"

namespace orvane::editor {

/// The most characters any field holds.
inline constexpr size_t MAX_CHARS = 64;

/// A one-line text field that is also a panel.
class TextField final : public Panel {
 public:
  /// What Enter does with the field's text.
  using OnCommit = std::function<Reply(std::string text, EditorState& state)>;

  /// A field over `rect` holding `text` wholly selected; Enter does `on_commit` (nothing
  /// without one); pastes and prompts go to `sources`.
  TextField(const core::Rect& rect, std::string_view text, OnCommit on_commit = {}, TextSources sources = {});

  core::Rect rect() const override { return rect_; }
  void draw(const core::Pixels& target, const core::Transform& transform) override;
  /// The text beam, everywhere.
  core::CursorShape cursor(core::Point position) const override;
  Reply input(const core::RawInput& input, EditorState& state) override;
  /// True unless the text is being asked for outside the window.
  bool takes_text() const override { return !prompted; }
  /// Takes a prompter's answer: a text is set and committed, a cancel closes the field.
  Reply poll(EditorState& state) override;

  /// Types `ch` over the selection; control characters and a full field take nothing.
  void insert(char32_t ch);
  /// Removes the selected characters; true when there were any.
  bool delete_selection();
  /// Replaces the selection by `text` trimmed of white space, control characters as
  /// spaces, up to the field's capacity.
  void paste(std::string_view text);
  /// Replaces the whole text (cut to capacity), selected as in a new field.
  void set_text(std::string_view text);
  /// The number of characters.
  size_t len() const;
  /// The offset of character position `i` from the text's start, at the last drawn scale.
  float x_of(size_t i) const;
  /// Hands the text to the host's prompter when there is one; false without.
  bool ask();

  const std::string& text() const { return text_; }
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  float scroll() const { return scroll_; }
  /// Moves the caret to `caret` and the other end of the selection to `anchor`.
  void select(size_t anchor, size_t caret);

  /// The title a prompter shows; not drawn in the field.
  std::string prompt_label = "Name";
  OnCommit on_commit;
  TextSources sources;
  size_t max_chars = MAX_CHARS;
  std::optional<Prompt> prompt;
  bool prompted = false;

 private:
  // The visible width of the text inside the field.
  float text_width() const { return rect_.w - 12.0f; }
  // The byte offset of character position `i`.
  size_t byte_of(size_t i) const;
  // The character position nearest the pointer's x.
  size_t position_at(float px) const;
  void keep_caret_visible();
  void remove(size_t from, size_t to);
  std::pair<size_t, size_t> selection() const { return std::minmax(anchor_, caret_); }
  Reply key(const core::RawKind::Key& key, EditorState& state);

  std::string text_;
  Lettering lettering_;
  core::Rect rect_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
  float scroll_ = 0.0f;
  float scale_ = 1.0f;
  bool dragging_ = false;
};

}  // namespace orvane::editor
