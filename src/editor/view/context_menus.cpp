#include "editor/view/context_menus.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "editor/browser/preset_browser.h"
#include "editor/browser/save_as_dialog.h"
#include "editor/editor_state.h"
#include "editor/ui/drawing.h"

namespace orvane::editor {
namespace {

constexpr float MARGIN = 2.0f;
constexpr float MIN_WIDTH = 130.0f;
// The text inset on both sides of the widest label.
constexpr float PADDING = 24.0f;
constexpr float FRAME = 6.0f;

Reply close() { return Reply::Close{}; }

std::string zoom_label(float zoom) { return fmt::format("{}%", static_cast<int>(std::lround(zoom * 100.0f))); }

// The zoom steps with the current one selected; choosing one asks the window for it.
std::unique_ptr<List> zoom_menu(const EditorState& state, core::Point at, float scale) {
  std::vector<MenuItem> items;
  for (const float step : state.zoom_steps()) {
    items.push_back({zoom_label(step), true, [step](EditorState& editor) {
                       if (step != editor.zoom()) editor.ask_zoom(step);
                       return close();
                     }});
  }
  const auto steps = state.zoom_steps();
  auto menu = context_menu(std::move(items), at, state.layout().size, scale);
  if (const auto current = std::ranges::find(steps, state.zoom()); current != steps.end()) {
    menu->open_at(static_cast<size_t>(current - steps.begin()));
  }
  return menu;
}

}  // namespace

core::Rect context_menu_rect(core::Point at, size_t items, float width, core::Size surface) {
  const float w = std::min(width, surface.w - 2.0f * MARGIN);
  const float room = surface.h - 2.0f * MARGIN;
  const float h = std::min(static_cast<float>(std::max(items, size_t{1})) * CONTEXT_ROW_HEIGHT + FRAME, room);
  const float x = at.x + w <= surface.w - MARGIN ? at.x : at.x - w;
  const float y = at.y + h <= surface.h - MARGIN ? at.y : at.y - h;
  return {std::clamp(x, MARGIN, surface.w - MARGIN - w), std::clamp(y, MARGIN, surface.h - MARGIN - h), w, h};
}

std::unique_ptr<List> context_menu(std::vector<MenuItem> items, core::Point at, core::Size surface, float scale) {
  const Lettering lettering = Lettering::shared();
  float widest = 0.0f;
  std::vector<std::string> labels;
  std::vector<bool> dim;
  std::vector<std::function<Reply(EditorState&)>> actions;
  for (MenuItem& item : items) {
    widest = std::max(widest, lettering.width(item.label, TEXT_SIZE, scale));
    labels.push_back(std::move(item.label));
    dim.push_back(!item.enabled);
    actions.push_back(item.enabled ? std::move(item.choose) : nullptr);
  }
  const core::Rect rect = context_menu_rect(at, labels.size(), std::max(MIN_WIDTH, widest + PADDING), surface);
  auto menu = std::make_unique<List>(rect, std::move(labels), [actions](size_t row, EditorState& state) -> Reply {
    if (row >= actions.size() || !actions[row]) return Reply{};
    return actions[row](state);
  });
  menu->row_height = CONTEXT_ROW_HEIGHT;
  menu->dim_rows = std::move(dim);
  return menu;
}

std::string history_label(const EditorState& state, bool redo) {
  const model::UndoStack& history = state.model().history();
  const model::UndoEntry* entry = nullptr;
  if (redo && !history.redo_entries().empty()) entry = &history.redo_entries().back();
  if (!redo && !history.undo_entries().empty()) entry = &history.undo_entries().back();
  const std::string_view verb = redo ? "Redo" : "Undo";
  if (entry == nullptr || entry->empty()) return std::string(verb);
  const uint32_t first = entry->front().index;
  const bool one = std::ranges::all_of(*entry, [first](const model::Change& c) { return c.index == first; });
  return one ? fmt::format("{} {}", verb, state.model().param_spec(first).name) : std::string(verb);
}

std::vector<MenuItem> faceplate_items(const EditorState& state, core::Point at) {
  const bool store = state.preset().store() != nullptr;
  // Undo and redo wait while a gesture is open, so the menu does not offer them then.
  const bool idle = !state.model().any_gesture_open();
  const model::UndoStack& history = state.model().history();
  std::vector<MenuItem> items;
  items.push_back({"Presets\u2026", store, [](EditorState& editor) -> Reply {
                     if (std::unique_ptr<Panel> browser = browser_for(editor)) return Reply::Replace{std::move(browser)};
                     return close();
                   }});
  items.push_back({"Save Preset\u2026", store, [](EditorState& editor) -> Reply {
                     const core::Rect over = browser_rect(editor.layout().size);
                     if (std::unique_ptr<Panel> dialog = save_as_dialog(editor, over, std::nullopt)) {
                       return Reply::Replace{std::move(dialog)};
                     }
                     return close();
                   }});
  items.push_back({"Init", true, [](EditorState& editor) {
                     editor.init_preset();
                     return close();
                   }});
  items.push_back({"Random", true, [](EditorState& editor) {
                     editor.randomise_preset();
                     return close();
                   }});
  items.push_back({history_label(state, false), idle && !history.undo_entries().empty(), [](EditorState& editor) {
                     editor.undo();
                     return close();
                   }});
  items.push_back({history_label(state, true), idle && !history.redo_entries().empty(), [](EditorState& editor) {
                     editor.redo();
                     return close();
                   }});
  items.push_back({"Zoom\u2026", !state.zoom_steps().empty(), [at](EditorState& editor) -> Reply {
                     return Reply::Replace{zoom_menu(editor, at, 1.0f)};
                   }});
  items.push_back({"Copy Settings", state.can_copy(), [](EditorState& editor) {
                     editor.copy_text(editor.preset().current_preset_text(editor.model()).second);
                     return close();
                   }});
  items.push_back({"Paste Settings", state.paste_source() != nullptr, [](EditorState& editor) {
                     paste_settings(editor);
                     return close();
                   }});
  return items;
}

std::vector<MenuItem> control_items(const EditorState& state, core::ControlId control, uint32_t param) {
  std::vector<MenuItem> items = parameter_items(control, param);
  for (HostItem& host : state.host_menu().items(param)) {
    items.push_back({std::move(host.label), host.enabled, [param, action = host.action](EditorState& editor) {
                       editor.host_menu().ask_perform(param, action);
                       return close();
                     }});
  }
  return items;
}

std::vector<MenuItem> parameter_items(core::ControlId control, uint32_t param) {
  std::vector<MenuItem> items;
  items.push_back({"Type a Value\u2026", true, [control, param](EditorState& editor) -> Reply {
                     return Reply::Replace{value_prompt(editor, control, param)};
                   }});
  items.push_back({"Reset to Default", true, [param](EditorState& editor) {
                     editor.model().edit(model::EditOrigin::Editor).reset(param);
                     editor.flush_engine();
                     return close();
                   }});
  return items;
}

std::vector<MenuItem> host_items(const EditorState& state, std::optional<uint32_t> param, bool window) {
  std::vector<MenuItem> items;
  if (!param) {
    constexpr size_t UP_TO_REDO = 6;
    items = faceplate_items(state, {state.layout().size.w / 2.0f, state.layout().size.h / 2.0f});
    items.resize(UP_TO_REDO);
    // Presets… and Save Preset… open panels, which only a window can show.
    items[0].enabled = items[0].enabled && window;
    items[1].enabled = items[1].enabled && window;
    return items;
  }
  if (*param >= state.model().params().size()) return items;
  const auto controls = state.param_controls(*param);
  if (controls.empty()) {
    items = parameter_items(0, *param);
    items.erase(items.begin());
    return items;
  }
  items = parameter_items(controls.front(), *param);
  items[0].enabled = window;
  return items;
}

bool perform_host_item(EditorState& state, std::optional<uint32_t> param, bool window, size_t index) {
  std::vector<MenuItem> items = host_items(state, param, window);
  if (index >= items.size() || !items[index].enabled) return false;
  Reply reply = items[index].choose(state);
  if (auto* replace = reply.as<Reply::Replace>()) state.queue_panel(std::move(replace->panel));
  return true;
}

std::optional<uint32_t> control_param(const EditorState& state, core::ControlId control) {
  if (control >= state.layout().controls.size()) return std::nullopt;
  // A binding names its own parameter first; any after it only decide how it is drawn.
  const auto params = state.controller().binding(control).params();
  if (params.empty()) return std::nullopt;
  return params.front();
}

std::unique_ptr<ValuePrompt> value_prompt(const EditorState& state, core::ControlId control, uint32_t param) {
  const model::ParamSpec& described = state.model().param_spec(param);
  const core::Rect over = state.layout().controls[control].rect;
  const core::Rect rect = centred_over(over, VALUE_PROMPT_SIZE.w, VALUE_PROMPT_SIZE.h, state.layout().size);
  return std::make_unique<ValuePrompt>(rect, std::string(described.name), described.format(state.model().value(param)),
                                       [param](std::string_view text, EditorState& editor) -> std::expected<Reply, std::string> {
                                         if (auto set = set_typed_value(editor, param, text); !set) {
                                           return std::unexpected(std::move(set.error()));
                                         }
                                         return close();
                                       },
                                       state.text_sources());
}

std::expected<void, std::string> set_typed_value(EditorState& state, uint32_t param, std::string_view text) {
  const model::ParamSpec& described = state.model().param_spec(param);
  const std::optional<float> value = described.parse(text);
  if (!value) return std::unexpected(fmt::format("{} can't be {}", described.name, quoted(text)));
  // One gesture, so the host hears begin, value and end and the change is one undo step.
  model::Edit edit = state.model().edit(model::EditOrigin::Editor);
  edit.begin(param);
  edit.set(param, *value);
  edit.end(param);
  state.flush_engine();
  return {};
}

void paste_settings(EditorState& state) {
  const std::optional<std::string> text = state.paste_source() ? (*state.paste_source())() : std::nullopt;
  if (!text) return;
  if (auto loaded = state.import_preset_text(*text); !loaded) state.preset().set_notice(std::move(loaded.error()));
}

}  // namespace orvane::editor
