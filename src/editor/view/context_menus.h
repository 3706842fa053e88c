#pragma once
// The menus a secondary press opens on the faceplate, so that presets, typed values, undo
// and zoom are within reach on a faceplate that places no control for them: one menu for
// the faceplate as a whole, one for a control bound to a parameter. Every item goes
// through the framework's own panels, and every item that edits is one undo step.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/geom.h"
#include "editor/ui/list.h"
#include "editor/ui/value_prompt.h"

namespace orvane::editor {

/// The height of a context menu's rows: nine of them fit on a 150-unit faceplate.
inline constexpr float CONTEXT_ROW_HEIGHT = 15.0f;

/// One row of a context menu: its label, whether it can be chosen, and what choosing does.
struct MenuItem {
  std::string label;
  bool enabled = true;
  std::function<Reply(EditorState& state)> choose;
};

/// Where a context menu of `items` rows `width` wide opens for a press at `at`: below and
/// right of the pointer, flipped where the surface ends, never outside it.
core::Rect context_menu_rect(core::Point at, size_t items, float width, core::Size surface);
/// A menu of `items` at the press `at`; disabled rows are drawn muted and choose nothing.
std::unique_ptr<List> context_menu(std::vector<MenuItem> items, core::Point at, core::Size surface, float scale);

/// "Undo" (or "Redo"), naming the parameter when the step changes only one.
std::string history_label(const EditorState& state, bool redo);
/// The faceplate's items: presets, init, random, undo and redo, zoom, copy and paste.
std::vector<MenuItem> faceplate_items(const EditorState& state, core::Point at);
/// The editor's own items for parameter `param` on control `control`: a typed value and a reset.
std::vector<MenuItem> parameter_items(core::ControlId control, uint32_t param);
/// A control's menu: the parameter's own items, then the host's for it, which the host
/// performs once the menu's call has returned.
std::vector<MenuItem> control_items(const EditorState& state, core::ControlId control, uint32_t param);

/// The parameter that control `control`'s binding drives, if it drives one.
std::optional<uint32_t> control_param(const EditorState& state, core::ControlId control);
/// The dialog that sets parameter `param` from typed text, over control `control`.
std::unique_ptr<ValuePrompt> value_prompt(const EditorState& state, core::ControlId control, uint32_t param);
/// Sets parameter `param` from `text` through its own parser as one gesture; the
/// parser's refusal as a sentence.
std::expected<void, std::string> set_typed_value(EditorState& state, uint32_t param, std::string_view text);
/// The items a host's own menu carries for the whole plug-in (no `param`) or for parameter
/// `param`: the faceplate's up to Redo (its window's zoom and clipboard are the host's
/// business there), or the parameter's own. Items that open a panel need `window`.
std::vector<MenuItem> host_items(const EditorState& state, std::optional<uint32_t> param, bool window);
/// Chooses item `index` of `host_items`; a panel it opens is left for the view. False for
/// an item that does not exist or is disabled.
bool perform_host_item(EditorState& state, std::optional<uint32_t> param, bool window, size_t index);

/// Loads the clipboard's preset text as one undo step; a refusal becomes the notice.
void paste_settings(EditorState& state);

}  // namespace orvane::editor
