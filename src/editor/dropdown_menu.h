#pragma once
// The pop-up list of a dropdown control's values. It opens below the control, or above it
// when there is more room there and too few rows fit below, and starts on the current value.

#include <cstdint>
#include <memory>

#include "core/control.h"
#include "editor/ui/list.h"

namespace orvane::editor {

/// The value menu of control `control` for parameter `param`, laid out for `scale` pixels
/// per unit; choosing a row sets the parameter to it as one gesture and closes the menu.
std::unique_ptr<List> menu(const EditorState& state, core::ControlId control, uint32_t param, float scale);

}  // namespace orvane::editor
