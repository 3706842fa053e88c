#pragma once
// The panels the preset browser opens: its menus (export, preset, folder, move), the
// inline name fields over a row and the delete confirmations. Each does its store
// operation itself when the user chooses or confirms, and reports through `Shared`, since
// by then the browser's own call has long returned.

#include <memory>
#include <string>

#include "core/geom.h"
#include "editor/browser/browser_shared.h"
#include "editor/ui/confirm.h"
#include "editor/ui/list.h"
#include "editor/ui/text_field.h"

namespace orvane::editor {

/// What the browser's panels need to know of it.
struct MenuContext {
  SharedHandle shared;
  /// The browser's rectangle.
  core::Rect browser;
  /// The editor surface's size.
  core::Size surface;
  /// The width of the browser's places column.
  float places_width = 0.0f;
  /// What the browser's text fields paste from and prompt with.
  TextSources sources = {};
};

/// The width of every browser menu.
inline constexpr float MENU_WIDTH = 150.0f;

/// A menu of `items` rows opened at `at`: 2 units inside the surface, and upwards from
/// `at` when it would not fit below.
core::Rect menu_rect(core::Point at, size_t items, core::Size surface);
/// Where the export menu opens: just above the "Export" button at `button`.
core::Rect export_menu_rect(const core::Rect& button, core::Size surface);

/// "This preset…" and "All user presets…", exported through the editor's service.
std::unique_ptr<List> export_menu(const MenuContext& context, const core::Rect& button);
/// "Rename", "Move to…" and "Delete" for the user preset `entry`, whose row's top is at `row_top`.
std::unique_ptr<List> preset_menu(const MenuContext& context, core::Point at, Entry entry, float row_top);
/// "Rename" and "Delete" for the user folder `folder`; `follow` when it is the browser's current place.
std::unique_ptr<List> folder_menu(const MenuContext& context, core::Point at, std::string folder, float row_top,
                                  bool follow);
/// The places `entry` can move to: "Uncategorised" and every folder, without its own.
std::unique_ptr<List> move_menu(const MenuContext& context, core::Point at, Entry entry);

/// A field over the preset's row that renames it on Enter.
std::unique_ptr<TextField> preset_rename(const MenuContext& context, Entry entry, float row_top);
/// A field over the folder's row that renames it on Enter; with `follow` the browser goes along.
std::unique_ptr<TextField> folder_rename(const MenuContext& context, std::string folder, float row_top, bool follow);
/// "Delete “…”?" for the user preset `entry`.
std::unique_ptr<Confirm> preset_delete(const MenuContext& context, Entry entry);
/// "Delete “…”?" for the folder, naming how many presets go with it.
std::unique_ptr<Confirm> folder_delete(const MenuContext& context, std::string folder);

/// True when `entry` is the editor's current preset: the same place and the same name.
bool is_current(const EditorState& editor, const Entry& entry);

}  // namespace orvane::editor
