#include "gallery/editor_definition.h"

#include "editor/ui/confirm.h"
#include "editor/ui/drawing.h"
#include "gallery/bindings.h"
#include "gallery/layout.h"
#include "gallery/params.h"

namespace gallery {
namespace {

using orvane::editor::EditorState;
using orvane::editor::Reply;

// The control panel: a confirmation over the whole surface that puts every parameter back.
std::unique_ptr<orvane::editor::Panel> reset_panel(const EditorState&) {
  const Rect surface{0, 0, LAYOUT.size.w, LAYOUT.size.h};
  return std::make_unique<orvane::editor::Confirm>(
      orvane::editor::centred_over(surface, 260.0f, 74.0f, LAYOUT.size), "Reset every parameter to its default?",
      "Reset", [](EditorState& editor) {
        // The editor arrives as an argument when the button is confirmed, so the callback captures
        // nothing that could dangle.
        editor.init_preset();
        return Reply{Reply::Close{}};
      });
}

}  // namespace

std::unique_ptr<EditorState> state(std::unique_ptr<orvane::bridge::EngineLink> engine) {
  auto editor = std::make_unique<EditorState>(LAYOUT, PARAMS, bindings(), std::move(engine));
  editor->add_panel_factory(id(Slot::Panel), reset_panel);
  return editor;
}

}  // namespace gallery
