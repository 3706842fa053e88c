#pragma once
// A small dialog that asks for one parameter's value as text: the parameter's name, a field
// holding the formatted value wholly selected, and "Cancel" and "Set". The text goes to a
// reader the caller gives; a text it refuses keeps the dialog open with the reason, so the
// user can correct what they typed instead of starting again.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/ui/dialog_parts.h"
#include "editor/ui/lettering.h"
#include "editor/ui/text_field.h"

namespace orvane::editor {

/// The size of the value dialog.
inline constexpr core::Size VALUE_PROMPT_SIZE{260.0f, 96.0f};

/// The typed-value dialog.
class ValuePrompt final : public Panel {
 public:
  /// Takes the typed text; a refusal is one sentence for the error line.
  using OnSet = std::function<std::expected<Reply, std::string>(std::string_view text, EditorState& state)>;

  /// A dialog at `rect` captioned `caption`, proposing `text`; its field pastes and
  /// prompts through `sources`.
  ValuePrompt(const core::Rect& rect, std::string caption, std::string_view text, OnSet on_set,
              TextSources sources = {});

  core::Rect rect() const override { return rect_; }
  void draw(const core::Pixels& target, const core::Transform& transform) override;
  core::CursorShape cursor(core::Point position) const override;
  Reply input(const core::RawInput& input, EditorState& state) override;
  std::optional<core::Rect> opaque() const override { return opaque_inside_rim(rect_); }
  bool takes_text() const override { return !field.prompted; }
  /// With a host prompter: asks it for the text and sets what it answers.
  Reply poll(EditorState& state) override;

  /// Hands the field's text to the reader, or shows why it was refused.
  Reply set(EditorState& state);

  std::string caption;
  TextField field;
  std::optional<std::string> error;
  std::optional<DialogButton> hovered_button;
  OnSet on_set;
  Lettering lettering;

 private:
  core::Rect rect_;
};

}  // namespace orvane::editor
