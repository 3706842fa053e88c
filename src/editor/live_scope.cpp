#include "editor/live_scope.h"

#include "editor/editor_state.h"

namespace orvane::editor {

bool LiveScope::update(const EditorState& state) {
  const Live& live = state.live();
  if (seen_ && seen_changes_ == live.scope_changes) return false;
  // Same length frame after frame, so the shared list keeps its storage.
  scope_.samples->assign(live.scope_frame.begin(), live.scope_frame.end());
  seen_ = true;
  seen_changes_ = live.scope_changes;
  return true;
}

}  // namespace orvane::editor
