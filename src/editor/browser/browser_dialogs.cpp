// The browser's name fields and delete confirmations: the panels a preset or folder menu
// replaces itself by. A failed rename keeps its field open with the reason in the status
// line, so the user can try another name; everything else closes once it has acted.

#include <fmt/format.h>

#include "editor/browser/browser_menus.h"
#include "editor/editor_state.h"
#include "editor/ui/drawing.h"
#include "model/unicode_text.h"
#include "presets/names.h"

namespace orvane::editor {
namespace {



// The name as the store keeps it once it has accepted it.
std::string trimmed(const std::expected<std::string, std::string>& checked, std::string_view typed) {
  // A rejected name still yields something to show: the typed text with its surrounding space
  // trimmed.
  return checked ? *checked : std::string(model::trim(typed));
}

bool is_origin(const EditorState& editor, std::string_view folder) {
  const UserPlace* user = editor.preset().user_place();
  return user != nullptr && user->folder == folder;
}

std::unique_ptr<Confirm> confirm(const MenuContext& context, std::string message, Confirm::OnConfirm on_confirm) {
  return std::make_unique<Confirm>(centred_over(context.browser, CONFIRM_SIZE.w, CONFIRM_SIZE.h, context.surface),
                                   std::move(message), "Delete", std::move(on_confirm));
}

}  // namespace

std::unique_ptr<TextField> preset_rename(const MenuContext& context, Entry entry, float row_top) {
  const core::Rect& b = context.browser;
  const float wp = context.places_width;
  const core::Rect rect{b.x + wp + 9.0f, row_top, b.w - wp - 14.0f, ROW_HEIGHT};
  auto field = std::make_unique<TextField>(rect, entry.name, TextField::OnCommit{}, context.sources);
  field->prompt_label = "Preset Name";
  field->on_commit = [shared = context.shared, entry = std::move(entry)](std::string text, EditorState& editor) -> Reply {
    auto s = shared->borrow_mut(SHARED_IN_USE);
    s->dirty = true;
    if (auto renamed = s->store->rename(entry.path(), text); !renamed) {
      s->message = std::move(renamed.error());
      return Reply::Redraw{};
    }
    if (is_current(editor, entry)) editor.preset().rename(trimmed(presets::valid_name(text), text));
    s->message.reset();
    return Reply::Close{};
  };
  return field;
}

std::unique_ptr<TextField> folder_rename(const MenuContext& context, std::string folder, float row_top, bool follow) {
  const core::Rect& b = context.browser;
  const core::Rect rect{b.x + 5.0f, row_top, context.places_width - 2.0f, ROW_HEIGHT};
  auto field = std::make_unique<TextField>(rect, folder, TextField::OnCommit{}, context.sources);
  field->prompt_label = "Folder Name";
  field->on_commit = [shared = context.shared, folder = std::move(folder), follow](std::string text,
                                                                                   EditorState& editor) -> Reply {
    auto s = shared->borrow_mut(SHARED_IN_USE);
    s->dirty = true;
    if (auto renamed = s->store->rename_folder(folder, text); !renamed) {
      s->message = std::move(renamed.error());
      return Reply::Redraw{};
    }
    const std::string name = trimmed(presets::valid_folder_name(text), text);
    if (is_origin(editor, folder)) editor.preset().set_place(UserPlace{name});
    s->message.reset();
    if (follow) s->pending_place = Place::folder(name);
    return Reply::Close{};
  };
  return field;
}

std::unique_ptr<Confirm> preset_delete(const MenuContext& context, Entry entry) {
  std::string message = fmt::format("Delete {}?", quoted(entry.name));
  return confirm(context, std::move(message), [shared = context.shared, entry = std::move(entry)](EditorState& editor) -> Reply {
    auto s = shared->borrow_mut(SHARED_IN_USE);
    s->dirty = true;
    if (auto removed = s->store->remove(entry.path()); !removed) {
      s->message = std::move(removed.error());
      return Reply::Close{};
    }
    // The values stay loaded; only where they came from is gone.
    if (is_current(editor, entry)) editor.preset().set_place(std::nullopt);
    s->message = fmt::format("Deleted {}", quoted(entry.name));
    return Reply::Close{};
  });
}

std::unique_ptr<Confirm> folder_delete(const MenuContext& context, std::string folder) {
  size_t count = 0;
  for (const presets::Folder& f : context.shared->borrow(SHARED_IN_USE)->store->tree()) {
    if (f.name == folder) count = f.presets.size();
  }
  std::string message = count == 0   ? fmt::format("Delete {}?", quoted(folder))
                        : count == 1 ? fmt::format("Delete {} and its preset?", quoted(folder))
                                     : fmt::format("Delete {} and its {} presets?", quoted(folder), count);
  return confirm(context, std::move(message), [shared = context.shared, folder = std::move(folder)](EditorState& editor) -> Reply {
    auto s = shared->borrow_mut(SHARED_IN_USE);
    s->dirty = true;
    if (auto removed = s->store->remove_folder(folder); !removed) {
      s->message = std::move(removed.error());
      return Reply::Close{};
    }
    if (is_origin(editor, folder)) editor.preset().set_place(std::nullopt);
    s->message = fmt::format("Deleted {}", quoted(folder));
    return Reply::Close{};
  });
}

}  // namespace orvane::editor
