#include "editor/browser/browser_menus.h"

#include <fmt/format.h>

#include <algorithm>

#include "editor/editor_state.h"
#include "presets/library.h"
#include "presets/names.h"

namespace orvane::editor {
namespace {

// How near a menu comes to the surface's edges.
constexpr float MARGIN = 2.0f;
// The export menu's two rows and frame, which it opens just above its button.
constexpr float EXPORT_MENU_HEIGHT = 2.0f * ROW_HEIGHT + 6.0f;

std::unique_ptr<List> menu_at(core::Point at, std::vector<std::string> items, core::Size surface,
                              List::OnChoose on_choose) {
  const core::Rect rect = menu_rect(at, items.size(), surface);
  return std::make_unique<List>(rect, std::move(items), std::move(on_choose));
}

}  // namespace

core::Rect menu_rect(core::Point at, size_t items, core::Size surface) {
  // An empty menu still gets the height of one row.
  const float height = static_cast<float>(std::max(items, size_t{1})) * ROW_HEIGHT + 6.0f;
  // On a surface 500 wide the left edge goes no further than 500 - 2 - 150 = 348, so a press at
  // 400 opens the menu at 348. The outer max wins on a surface narrower than 154, where the menu
  // starts at 2 and runs over the right side.
  const float left = std::max(MARGIN, std::min(at.x, surface.w - MARGIN - MENU_WIDTH));
  // Clamped at the top too: a menu above a button near the top must not leave the surface.
  const float top = std::max(MARGIN, at.y + height <= surface.h - MARGIN ? at.y : at.y - height);
  return {left, top, MENU_WIDTH, height};
}

// EXPORT_MENU_HEIGHT equals the height menu_rect gives two rows, so the menu's bottom meets the
// button's top unless the top clamp moves it. A third item needs both the constant and the 2
// changed.
core::Rect export_menu_rect(const core::Rect& button, core::Size surface) {
  return menu_rect({button.x, button.y - EXPORT_MENU_HEIGHT}, 2, surface);
}

bool is_current(const EditorState& editor, const Entry& entry) {
  return editor.preset().name() == entry.name && editor.preset().place() == entry.place.origin();
}

std::unique_ptr<List> export_menu(const MenuContext& context, const core::Rect& button) {
  std::vector<std::string> items{"This preset\u2026", "All user presets\u2026"};
  auto on_choose = [shared = context.shared](size_t row, EditorState& editor) -> Reply {
    const std::shared_ptr<presets::PresetIo> io = editor.preset().io();
    auto s = shared->borrow_mut(SHARED_IN_USE);
    s->dirty = true;
    if (!io) return Reply::Close{};
    if (row == 0) {
      auto [name, text] = editor.preset().current_preset_text(editor.model());
      io->export_(fmt::format("{}.{}", name, "preset"), text);
      return Reply::Close{};
    }
    const presets::LibraryExport library = presets::export_library(*s->store, editor.preset().app_version());
    if (library.count > 0) {
      io->export_("User presets.presetbank", library.text);
    } else {
      s->message = "No user presets to export";
    }
    return Reply::Close{};
  };
  const core::Rect rect = export_menu_rect(button, context.surface);
  return std::make_unique<List>(rect, std::move(items), std::move(on_choose));
}

std::unique_ptr<List> preset_menu(const MenuContext& context, core::Point at, Entry entry, float row_top) {
  std::vector<std::string> items{"Rename", "Move to\u2026", "Delete"};
  // Each item replaces the menu by the panel that carries the operation out.
  auto on_choose = [context, at, entry = std::move(entry), row_top](size_t row, EditorState&) -> Reply {
    // The cases follow the order of `items`, with the default standing for "Delete"; reorder both
    // together.
    switch (row) {
      case 0: return Reply::Replace{preset_rename(context, entry, row_top)};
      case 1: return Reply::Replace{move_menu(context, at, entry)};
      default: return Reply::Replace{preset_delete(context, entry)};
    }
  };
  return menu_at(at, std::move(items), context.surface, std::move(on_choose));
}

std::unique_ptr<List> folder_menu(const MenuContext& context, core::Point at, std::string folder, float row_top,
                                  bool follow) {
  std::vector<std::string> items{"Rename", "Delete"};
  auto on_choose = [context, folder = std::move(folder), row_top, follow](size_t row, EditorState&) -> Reply {
    if (row == 0) return Reply::Replace{folder_rename(context, folder, row_top, follow)};
    return Reply::Replace{folder_delete(context, folder)};
  };
  return menu_at(at, std::move(items), context.surface, std::move(on_choose));
}

std::unique_ptr<List> move_menu(const MenuContext& context, core::Point at, Entry entry) {
  // The targets in tree order, the preset's own place left out; none is the root.
  std::vector<std::optional<std::string>> targets;
  {
    const auto s = context.shared->borrow(SHARED_IN_USE);
    if (entry.place.kind != Place::Kind::Root) targets.emplace_back();
    for (std::string& name : s->folder_names()) {
      if (entry.place != Place::folder(name)) targets.emplace_back(std::move(name));
    }
  }
  std::vector<std::string> items;
  for (const auto& target : targets) items.emplace_back(target ? *target : std::string(presets::ROOT_FOLDER_NAME));
  auto on_choose = [shared = context.shared, entry = std::move(entry), targets](size_t row, EditorState& editor) -> Reply {
    const std::optional<std::string>& target = targets[row];
    auto s = shared->borrow_mut(SHARED_IN_USE);
    s->dirty = true;
    if (auto moved = s->store->move_to(entry.path(), target); !moved) {
      s->message = std::move(moved.error());
      return Reply::Close{};
    }
    const Place to = target ? Place::folder(*target) : Place::root();
    if (is_current(editor, entry)) editor.preset().set_place(to.origin());
    s->message.reset();
    // The browser follows the preset to its new place.
    s->pending_place = to;
    return Reply::Close{};
  };
  return menu_at(at, std::move(items), context.surface, std::move(on_choose));
}

}  // namespace orvane::editor
