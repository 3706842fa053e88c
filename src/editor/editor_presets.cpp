// The editor state's preset operations: loading, capturing, writing, stepping, random
// draws, imports and dropped files. Every failure comes back as a sentence for the user;
// the current values never change on a failure.

#include <fmt/format.h>

#include "base/utf8.h"
#include "editor/editor_state.h"
#include "presets/import_file.h"
#include "presets/library.h"
#include "presets/names.h"

namespace orvane::editor {

using model::Preset;

namespace {

// The last path component, as text; invalid UTF-8 becomes U+FFFD.
std::string file_name_of(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return base::replace_invalid_utf8(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void EditorState::set_presets(std::unique_ptr<presets::PresetStore> store, std::span<const model::FactoryPreset> factory) {
  preset.store.emplace(std::move(store));
  preset.factory = factory;
}

void EditorState::set_preset_io(std::shared_ptr<presets::PresetIo> io) { preset.io = std::move(io); }

void EditorState::load_preset(const Preset& loaded) {
  // Step 1: the preset's comment and one value per parameter.
  preset.suggested_folder.reset();
  preset.comment = loaded.comment;
  const std::vector<float> values = loaded.values_for(model_.params());
  // Step 2: earlier edits reach the engine before the marker.
  flush_engine();
  engine_->send(bridge::EngineMessage::preset_marker());
  flush_wanted_ = true;
  // Step 3: one undo step, not counted as a change of the preset.
  preset.loading = true;
  model_.edit(model::EditOrigin::Editor).group(values);
  flush_engine();
  preset.loading = false;
  preset.name = loaded.name;
  preset.modified = false;
  ++preset.loads;
}

void EditorState::init_preset() {
  Preset init;
  init.name = INIT_NAME;
  load_preset(init);
  preset.name.reset();
  preset.place.reset();
}

Preset EditorState::capture_preset(std::string_view name) const {
  Preset captured = Preset::capture(name, model_.params(), model_.values());
  if (preset.app_version) {
    captured.product = preset.app_version->product;
    captured.version = preset.app_version->version;
  }
  captured.comment = preset.comment;
  return captured;
}

std::pair<std::string, std::string> EditorState::current_preset_text() const {
  std::string name = preset.name.value_or(std::string(INIT_NAME));
  std::string text = capture_preset(name).to_text(model_.params());
  return {std::move(name), std::move(text)};
}

std::expected<void, std::string> EditorState::write_user_preset(std::string_view name,
                                                                std::optional<std::string> folder) {
  if (!preset.store) return std::unexpected("no presets");
  const std::string text = capture_preset(name).to_text(model_.params());
  if (auto written = preset.store->write(presets::PresetPath(folder, std::string(name)), text); !written) return written;
  preset.name = std::string(name);
  preset.place = UserPlace{std::move(folder)};
  preset.modified = false;
  return {};
}

std::optional<std::expected<void, std::string>> EditorState::save_preset_in_place() {
  const auto* user = preset.place ? std::get_if<UserPlace>(&*preset.place) : nullptr;
  if (user == nullptr || !preset.name) return std::nullopt;
  return write_user_preset(std::string(*preset.name), user->folder);
}

std::optional<std::string> EditorState::step_preset(bool forward) {
  auto next = preset.neighbour(forward);
  if (!next) return std::move(next.error());
  load_preset(next->preset);
  preset.place = std::move(next->place);
  return std::nullopt;
}

void EditorState::randomise_preset() { randomise_preset_seeded(preset.next_seed()); }

void EditorState::randomise_preset_seeded(Seed seed) {
  // One draw per parameter in table order, through its own taper or labels.
  uint64_t g = splitmix64(seed);
  Preset drawn;
  drawn.name = "Random";
  for (const model::ParamSpec& param_spec : model_.params()) {
    g = xorshift64_step(g);
    const uint64_t o = g * XORSHIFT_MULTIPLIER;
    float value = 0.0f;
    const auto labels = param_spec.kind.labels.size();
    if (param_spec.kind.tag == model::ParamKind::Tag::Toggle) {
      value = param_spec.clamp(param_spec.min + static_cast<float>(o % 2));
    } else if (param_spec.kind.tag == model::ParamKind::Tag::Stepped && labels > 0) {
      value = param_spec.clamp(param_spec.min + static_cast<float>(o % labels));
    } else {
      value = param_spec.denormalize(static_cast<float>(o >> 40) * 0x1p-24f);
    }
    drawn.values.push_back({param_spec.id, value});
  }
  drawn.comment = fmt::format("Random, seed {}", seed_text(seed));
  load_preset(drawn);
  preset.place.reset();
  preset.suggested_folder.reset();
}

std::expected<std::string, std::string> EditorState::import_preset_text(std::string_view text) {
  auto parsed = Preset::parse(text);
  if (!parsed) return std::unexpected(parsed.error());
  return import_parsed_preset(*parsed);
}

std::expected<std::string, std::string> EditorState::import_parsed_preset(const Preset& parsed) {
  if (auto accepted = preset.accepts(parsed.product, parsed.version); !accepted) {
    return std::unexpected(std::move(accepted.error()));
  }
  load_preset(parsed);
  preset.place.reset();
  return parsed.name;
}

std::string EditorState::preset_import_notice(const std::expected<std::string, std::string>& imported) {
  return imported ? fmt::format("Imported {}", quoted(*imported)) : import_failed(imported.error());
}

std::optional<std::string> EditorState::library_refusal(const presets::Library& library) const {
  if (auto accepted = preset.accepts(library.product, library.version); !accepted) {
    return import_failed(accepted.error());
  }
  if (!preset.store) return import_failed("this editor keeps no user presets");
  return std::nullopt;
}

void EditorState::import_and_flash(std::string_view text) {
  if (presets::is_library(text)) {
    const auto library = presets::parse_library(text);
    if (!library) {
      preset.notice = import_failed(library.error());
    } else if (auto refused = library_refusal(*library)) {
      preset.notice = std::move(*refused);
    } else {
      preset.notice = presets::import_library(*preset.store, *library, preset.app_version).summary();
    }
    return;
  }
  preset.notice = preset_import_notice(import_preset_text(text));
}

void EditorState::drain_io_events() {
  while (preset.io) {
    const auto event = preset.io->take_event();
    if (!event) return;
    switch (event->kind) {
      case presets::IoEvent::Kind::Imported:
        import_and_flash(event->text);
        break;
      case presets::IoEvent::Kind::Exported:
        preset.notice = fmt::format("Exported {}", quoted(event->text));
        break;
      case presets::IoEvent::Kind::Failed:
        preset.notice = event->text;
        break;
    }
  }
}

void EditorState::drop_files(const std::vector<std::string>& paths) {
  if (!drop_) drop_ = std::make_unique<DropImport>();
  drop_->add(paths);
}

void EditorState::advance_drop() {
  if (!drop_) return;
  if (auto notice = drop_->step(*this)) {
    preset.notice = std::move(*notice);
    drop_.reset();
  }
}

bool import_drop(EditorState& state, const core::DropPayload& payload) {
  if (const auto* items = std::get_if<core::DropPayload::Items>(&payload.value)) {
    return state.preset.io != nullptr && state.preset.io->import_dropped(*items);
  }
  std::vector<std::string> files;
  for (const std::string& path : std::get<core::DropPayload::Files>(payload.value).paths) {
    const std::string name = file_name_of(path);
    if (!name.empty() && presets::is_import_file(name)) files.push_back(path);
  }
  if (files.empty()) return false;
  state.drop_files(files);
  return true;
}

}  // namespace orvane::editor
