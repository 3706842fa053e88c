#include "editor/editor_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "base/fatal.h"

namespace orvane::editor {

using bridge::EngineMessage;
using model::EditOrigin;
using model::LogKind;

namespace {

constexpr std::string_view PAGE_PREFIX = "page.";

// A page number as saved: decimal digits with an optional leading "+", at most 65535.
std::optional<uint16_t> parse_page(std::string_view text) {
  // Only one sign is removed, so "++5" and "-1" both fail the digit check below, and a lone "+" is
  // refused as empty.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Wider than the result, so 65536 is seen and refused instead of wrapping to page 0; a number
  // too big even for 32 bits is caught through ec.
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > UINT16_MAX) return std::nullopt;
  return static_cast<uint16_t>(value);
}

}  // namespace

EditorState::EditorState(const core::Layout& layout, std::span<const model::ParamSpec> table,
                         std::vector<std::unique_ptr<binding::Binding>> bindings,
                         std::unique_ptr<bridge::EngineLink> engine)
    : live_(layout), layout_(layout), model_(table), controller_(std::move(bindings)), engine_(std::move(engine)) {
  // Step 1: bindings checked against their controls and the table (defects abort).
  controller_.attach(layout_, table);

  // Step 2: which controls show each parameter.
  param_controls_.resize(table.size());
  for (const core::Control& control : layout_.controls) {
    for (uint32_t p : controller_.binding(control.id).params()) param_controls_[p].push_back(control.id);
  }

  // Step 3: every page group starts on its first page, and the audio side hears so.
  for (size_t j = 0; j < layout_.page_groups.size(); ++j) {
    if (j > UINT16_MAX) base::fatal("page groups fit u16");
    engine_->send(EngineMessage::page(static_cast<uint16_t>(j), 0));
  }
  shown_pages_.assign(layout_.page_groups.size(), 0);

  // Step 4: both cursors start at the log's end.
  engine_cursor_ = model_.log().end();
  view_cursor_ = model_.log().end();
}

void EditorState::update_live(double now) {
  if (bridge::TelemetryReader* reader = engine_->telemetry()) live_.update(*reader, now);
}

void EditorState::add_panel_factory(core::ControlId control, PanelFactory factory) {
  panel_factories_.emplace_back(control, std::move(factory));
}

const PanelFactory* EditorState::panel_factory(core::ControlId control) const {
  const auto entry = std::ranges::find(panel_factories_, control, [](const auto& e) { return e.first; });
  return entry != panel_factories_.end() ? &entry->second : nullptr;
}

void EditorState::compact_log() {
  // Both positions count, so an entry the engine has received stays until the view has passed it
  // too.
  const uint64_t cursors[] = {engine_cursor_, view_cursor_};
  model_.log().compact(cursors);
}

void EditorState::flush_engine() {
  // Host entries are never echoed: the host already gave them to the audio side.
  bool posted_value = false;
  for (const model::LogEntry& entry : model_.log().read(engine_cursor_)) {
    if (entry.origin == EditOrigin::Host) continue;
    switch (entry.kind) {
      case LogKind::Value:
        engine_->send(EngineMessage::value(entry.index, entry.value));
        posted_value = true;
        break;
      case LogKind::Begin:
        engine_->send(EngineMessage::begin(entry.index));
        break;
      case LogKind::End:
        engine_->send(EngineMessage::end(entry.index));
        break;
    }
    flush_wanted_ = true;
  }
  if (posted_value) preset_.note_edit();
  compact_log();
}

size_t EditorState::pump() {
  std::vector<binding::HostValue> changes;
  engine_->poll_host(&changes, [](void* context, uint32_t index, float value) {
    static_cast<std::vector<binding::HostValue>*>(context)->push_back({index, value});
  });
  for (const auto& change : changes) binding::Controller::handle_host(model_, change);
  flush_engine();
  return changes.size();
}

bool EditorState::handle_host(const binding::HostEvent& event) {
  // The model logs a value only when it differs, so an unchanged log end means nothing moved.
  const uint64_t logged = model_.log().end();
  binding::Controller::handle_host(model_, event);
  const bool changed = model_.log().end() != logged;
  flush_engine();
  // A set equal to what the editor holds leaves the audio side as it is: handing it over
  // would drop editor edits still on their way to the host, and ask for a flush for nothing.
  if (changed && std::holds_alternative<binding::HostSet>(event)) {
    engine_->load(model_.values());
    flush_wanted_ = true;
  }
  return changed;
}

void EditorState::handle_control(core::ControlId control, const core::ControlEvent& event) {
  controller_.handle_control(model_, control, event);
  flush_engine();
}

bool EditorState::undo() {
  const bool done = model_.undo();
  flush_engine();
  return done;
}

bool EditorState::redo() {
  const bool done = model_.redo();
  flush_engine();
  return done;
}

std::optional<std::string> EditorState::describe(core::ControlId control) const {
  const binding::Binding& binding = controller_.binding(control);
  if (auto own = binding.describe(model_)) return own;
  if (layout_.controls[control].kind.tag == core::ControlKind::Tag::Preset) return preset_.comment();
  const auto params = binding.params();
  if (params.empty()) return std::nullopt;
  const model::ParamSpec& param_spec = model_.param_spec(params[0]);
  return fmt::format("{}  {}", param_spec.name, param_spec.format(model_.value(params[0])));
}

std::vector<model::UiEntry> EditorState::ui_state() const {
  std::vector<model::UiEntry> entries;
  for (size_t i = 0; i < shown_pages_.size(); ++i) {
    entries.emplace_back(fmt::format("{}{}", PAGE_PREFIX, layout_.page_groups[i].name), std::to_string(shown_pages_[i]));
  }
  preset_.save_ui_state(entries);
  return entries;
}

void EditorState::restore_ui_state(std::span<const model::UiEntry> entries) {
  preset_.restore_ui_state(entries);
  for (const auto& [key, value] : entries) {
    if (key.starts_with(PAGE_PREFIX)) {
      const auto group = layout_.page_group(std::string_view(key).substr(PAGE_PREFIX.size()));
      const auto page = parse_page(value);
      if (group && page && *page < layout_.page_groups[*group].pages.size()) show_page(*group, *page);
    }
  }
}

void EditorState::show_page(uint16_t group, uint16_t page) {
  if (group >= layout_.page_groups.size() || page >= layout_.page_groups[group].pages.size()) {
    // The group itself may be the bad index, so its name is looked up only when it exists.
    base::fatal(fmt::format("page group {} has no page {}",
                      group < layout_.page_groups.size() ? layout_.page_groups[group].name : std::string_view("?"), page));
  }
  // The constructor posts page 0 directly, since a request for the page already recorded ends here
  // unsent.
  if (shown_pages_[group] == page) return;
  shown_pages_[group] = page;
  pages_changed_ = true;
  engine_->send(EngineMessage::page(group, page));
}

void EditorState::set_widget(core::ControlId control, WidgetFactory factory) {
  // Keeps one factory per control. A replaced one moves to the end: setting 3, 5, then 3 again
  // leaves 5, 3.
  std::erase_if(widget_factories_, [&](const auto& entry) { return entry.first == control; });
  widget_factories_.emplace_back(control, std::move(factory));
}

void EditorState::offer_zoom(std::vector<float> steps, float current) {
  zoom_steps_ = std::move(steps);
  zoom_ = current;
}

}  // namespace orvane::editor
