#pragma once
// What a text field reads from outside the editor: the clipboard's text for a paste and a
// host's prompter. Whoever makes a field hands it these, so a field needs nothing else of
// the editor around it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/ui/prompt.h"

namespace orvane::editor {

/// Reads the clipboard's text for a paste shortcut; nothing when there is none to paste.
using PasteSource = std::function<std::optional<std::string>()>;

/// Where a field's pastes and prompts go; either may be missing.
struct TextSources {
  /// Where paste shortcuts read the clipboard; without one they do nothing.
  std::shared_ptr<PasteSource> paste;
  /// A host's prompter for texts asked outside the window; without one the field takes typed keys.
  std::shared_ptr<TextPrompter> prompter;
};

}  // namespace orvane::editor
