/*
 * Empties the shared cell on each poll, so an answer is handed out once.
 */
#include "editor/ui/prompt.h"

#include <utility>

namespace orvane::editor {

PromptAnswer Prompt::answer() {
  PromptAnswer taken = std::exchange(*cell_, PromptAnswer{});
  if (!std::holds_alternative<PromptAnswer::Pending>(taken.value)) keep_.reset();
  return taken;
}

}  // namespace orvane::editor
