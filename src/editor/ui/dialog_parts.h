#pragma once
// What the editor's dialogs share: the box with its hairline, and the pair of buttons in
// the lower-right corner ("Cancel" and the confirming one) with their hover tracking.

#include <optional>
#include <string_view>

#include "editor/ui/lettering.h"
#include "editor/ui/panel.h"

namespace orvane::editor {

/// Which dialog button: false is "Cancel", true the confirming one.
using DialogButton = bool;

/// Where "Cancel" lies in a dialog at `dialog`.
core::Rect cancel_button(const core::Rect& dialog);
/// Where the confirming button lies in a dialog at `dialog`.
core::Rect confirm_button(const core::Rect& dialog);
/// The button under `p`, if any; edges left and top are inside.
std::optional<DialogButton> button_under(const core::Rect& dialog, core::Point p);

/// Follows the pointer to `p` over the buttons: repaints the one left and the one entered.
Reply hover_buttons(std::optional<DialogButton>& hovered, const core::Rect& dialog, core::Point p);

/// The dialog's box: filled in the panel colour with a one-pixel outline.
void draw_dialog_box(const core::Pixels& target, const core::Rect& dialog, const core::Transform& transform);
/// "Cancel" and the primary `confirm_label` button, each washed while hovered.
void draw_dialog_buttons(const Lettering& lettering, const core::Pixels& target, const core::Rect& dialog,
                         std::string_view confirm_label, std::optional<DialogButton> hovered,
                         const core::Transform& transform);

/// The part of a dialog that hides what lies beneath it: all but its rounded rim.
std::optional<core::Rect> opaque_inside_rim(const core::Rect& dialog);
/// A pointing hand over either button, else the arrow.
core::CursorShape dialog_cursor(const core::Rect& dialog, core::Point p);

}  // namespace orvane::editor
