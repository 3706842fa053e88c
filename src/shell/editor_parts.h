#pragma once
// What every shell builds an instance's editor from: a bridge at the table's defaults, the
// product's editor state over its editor end and the audio end inside a link.

#include <memory>

#include "editor/editor_state.h"
#include "shell/link.h"
#include "shell/plugin_definition.h"

namespace orvane::shell {

/// The editor and the link that drains it, before a shell places them.
struct EditorParts {
  std::unique_ptr<editor::EditorState> editor;
  Link link;
};

/// The product's editor over a fresh bridge: presets it writes carry the product's name and
/// version, and user presets are attached when a data directory can be found.
EditorParts build_editor(const OrvanePlugin& product);

}  // namespace orvane::shell
