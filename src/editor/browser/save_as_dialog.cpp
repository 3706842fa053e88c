#include "editor/browser/save_as_dialog.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/ascii.h"
#include "editor/editor_state.h"
#include "editor/ui/confirm.h"
#include "editor/ui/drawing.h"
#include "editor/ui/save_as.h"
#include "presets/names.h"

namespace orvane::editor {

std::string saved_notice(std::string_view name) { return fmt::format("Saved {}", quoted(name)); }

namespace {

constexpr core::Size DIALOG{280.0f, 130.0f};
constexpr std::string_view NEW_PRESET = "New Preset";


// The folder the dialog starts in, adding a suggested folder the store lacks.
std::optional<std::string> initial_folder(const PresetSession& preset, std::vector<std::string>& choices,
                                          std::optional<std::string> place_folder) {
  if (const UserPlace* user = preset.user_place()) return user->folder;
  if (!preset.suggested_folder()) return place_folder;
  const std::string& suggested = *preset.suggested_folder();
  const auto same = std::ranges::find_if(choices, [&](const std::string& c) { return base::ascii_iequal(c, suggested); });
  if (same != choices.end()) return *same;
  choices.push_back(suggested);
  presets::sort_names(choices);
  return suggested;
}

}  // namespace

std::unique_ptr<Panel> save_as_dialog(const EditorState& state, const core::Rect& over,
                                      std::optional<std::string> place_folder) {
  if (!state.preset().store()) return nullptr;
  const core::Size surface = state.layout().size;
  const std::string name = state.preset().name().value_or(std::string(NEW_PRESET));
  std::vector<std::string> choices;
  for (const presets::Folder& folder : state.preset().store()->tree()) {
    if (folder.name) choices.push_back(*folder.name);
  }
  std::optional<std::string> folder = initial_folder(state.preset(), choices, std::move(place_folder));
  auto on_save = [over, surface](std::string typed, std::optional<std::string> folder,
                                 EditorState& editor) -> std::expected<Reply, std::string> {
    auto trimmed = presets::valid_name(typed);
    if (!trimmed) return std::unexpected(std::move(trimmed.error()));
    if (editor.preset().store()->exists(presets::PresetPath(folder, *trimmed))) {
      auto replace = [name = *trimmed, folder](EditorState& confirmed) -> Reply {
        auto written = confirmed.preset().write_user_preset(name, folder, confirmed.model());
        confirmed.preset().set_notice(written ? saved_notice(name) : written.error());
        return Reply::Close{};
      };
      return Reply::Replace{std::make_unique<Confirm>(centred_over(over, CONFIRM_SIZE.w, CONFIRM_SIZE.h, surface),
                                                      fmt::format("Replace {}?", quoted(*trimmed)), "Replace",
                                                      std::move(replace))};
    }
    if (auto written = editor.preset().write_user_preset(*trimmed, folder, editor.model()); !written) {
      return std::unexpected(std::move(written.error()));
    }
    editor.preset().set_notice(saved_notice(*trimmed));
    return Reply::Close{};
  };
  return std::make_unique<SaveAs>(centred_over(over, DIALOG.w, DIALOG.h, surface), name, std::move(folder),
                                   std::move(choices), surface, std::move(on_save), state.text_sources());
}

}  // namespace orvane::editor
