#pragma once
// A text asked for outside the editor window. Some hosts cannot give a plug-in window the
// keyboard, so they offer a prompter of their own; its answer arrives later, through a cell
// the prompter fills and the asking field polls on the editor's ticks.

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace orvane::editor {

/// What a prompt has to say: nothing yet, that the user cancelled, or the text given.
struct PromptAnswer {
  struct Pending {};
  struct Cancelled {};
  std::variant<Pending, Cancelled, std::string> value;
};

/// The handle of one asynchronous text prompt.
class Prompt {
 public:
  /// A prompt answered through `cell`, keeping `keep` (whatever shows the prompt) alive
  /// until the answer has been taken.
  explicit Prompt(std::shared_ptr<PromptAnswer> cell, std::shared_ptr<void> keep = {})
      : cell_(std::move(cell)), keep_(std::move(keep)) {}

  /// Takes the answer, leaving the cell pending; once there is one, lets go of what showed it.
  PromptAnswer answer();

 private:
  std::shared_ptr<PromptAnswer> cell_;
  std::shared_ptr<void> keep_;
};

/// A host's way of asking the user for a text outside the editor window.
class TextPrompter {
 public:
  virtual ~TextPrompter() = default;
  /// Starts asking under the title `label`, proposing `text`.
  virtual Prompt prompt(std::string_view label, std::string_view text) = 0;
};

}  // namespace orvane::editor
