#pragma once
// The dialog that asks for a preset's name and folder. The folder is picked from a menu
// that shares the choice with the dialog, so what the menu sets is what Save writes. A
// failed save keeps the dialog open with the reason on its error line.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/ui/dialog_parts.h"
#include "editor/ui/list.h"
#include "editor/ui/text_field.h"

namespace orvane::editor {

/// What the folder box shows for the store's root.
inline constexpr std::string_view UNCATEGORISED = "Uncategorised";

/// The chosen folder, shared between the dialog and its folder menu; none is the root.
using FolderChoice = std::shared_ptr<std::optional<std::string>>;

/// The Save As dialog.
class SaveAs final : public Panel {
 public:
  /// Saves (name, folder); a failure is one sentence for the error line.
  using OnSave = std::function<std::expected<Reply, std::string>(std::string name, std::optional<std::string> folder,
                                                                 EditorState& state)>;

  /// A dialog at `rect` proposing `name` in `folder` among `choices`, on a surface of `surface`;
  /// its name field pastes and prompts through `sources`.
  SaveAs(const core::Rect& rect, std::string_view name, std::optional<std::string> folder,
         std::vector<std::string> choices, core::Size surface, OnSave on_save, TextSources sources = {});

  core::Rect rect() const override { return rect_; }
  void draw(const core::Pixels& target, const core::Transform& transform) override;
  core::CursorShape cursor(core::Point position) const override { return dialog_cursor(rect_, position); }
  Reply input(const core::RawInput& input, EditorState& state) override;
  std::optional<core::Rect> opaque() const override { return opaque_inside_rim(rect_); }
  bool takes_text() const override { return !name_field.prompted; }
  /// With a host prompter: asks it for the name and saves what it answers.
  Reply poll(EditorState& state) override;

  /// Saves the typed name into the chosen folder, or shows why it could not.
  Reply save(EditorState& state);
  /// The folder menu as the folder box opens it.
  std::unique_ptr<List> folder_menu() const;

  /// The name field's and the folder box's rectangles.
  core::Rect name_rect() const;
  core::Rect folder_rect() const;

  std::optional<DialogButton> hovered_button;
  TextField name_field;
  std::vector<std::string> choices;
  std::optional<std::string> error;
  FolderChoice folder;
  OnSave on_save;
  Lettering lettering;
  core::Size surface;
  /// The name field has started a host prompt.
  bool asked = false;

 private:
  core::Rect rect_;
};

}  // namespace orvane::editor
