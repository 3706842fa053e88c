#pragma once
// The Save As flow every preset surface shares: a dialog proposing the current preset's
// name and folder, name checks, a confirmation before replacing a stored preset, and the
// "Saved" notice once written.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/geom.h"
#include "editor/ui/panel.h"

namespace orvane::editor {

/// The notice of a preset saved as `name`: "Saved “name”".
std::string saved_notice(std::string_view name);

/// The Save As dialog centred over `over`, preselecting `place_folder` when the current
/// preset suggests no folder of its own; none without a preset store.
std::unique_ptr<Panel> save_as_dialog(const EditorState& state, const core::Rect& over,
                                      std::optional<std::string> place_folder);

}  // namespace orvane::editor
