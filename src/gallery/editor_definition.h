#pragma once
// The gallery's editor: its layout and bindings, and the control panel its Panel button opens.

#include <memory>

#include "bridge/link.h"
#include "editor/editor_state.h"

namespace gallery {

/// The editor state over `engine`, the editor end of the engine bridge.
std::unique_ptr<orvane::editor::EditorState> state(std::unique_ptr<orvane::bridge::EngineLink> engine);

}  // namespace gallery
