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


// One entry of the list that stepping walks.
struct StepEntry {
  PresetPlace place;
  std::string name;
};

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

std::optional<std::pair<std::unique_ptr<presets::PresetStore>, std::span<const model::FactoryPreset>>>
EditorState::preset_setup() const {
  if (!preset.store) return std::nullopt;
  return std::pair{std::unique_ptr<presets::PresetStore>(std::make_unique<presets::SharedStore>(*preset.store)), preset.factory};
}

void EditorState::load_preset(const Preset& loaded) {
  // Steps 1-2: the preset's comment and one value per parameter.
  preset.suggested_folder.reset();
  preset.comment = loaded.comment;
  const std::vector<float> values = loaded.values_for(model_.params());
  // Steps 3-4: earlier edits reach the engine before the marker.
  flush_engine();
  engine_->send(bridge::EngineMessage::preset_marker());
  flush_wanted_ = true;
  // Step 5: one undo step, not counted as a change of the preset.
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
  constexpr std::string_view NONE = "No presets yet";
  if (!preset.store) return std::string(NONE);

  // Step 2: factory presets first, then the user store in its tree order.
  std::vector<StepEntry> entries;
  for (const auto& f : preset.factory) entries.push_back({FactoryPlace{std::string(f.category)}, std::string(f.name)});
  for (const presets::Folder& folder : preset.store->tree()) {
    for (const auto& name : folder.presets) entries.push_back({UserPlace{folder.name}, name});
  }
  if (entries.empty()) return std::string(NONE);

  // Steps 3-4: from the current preset, wrapping both ways; without one, the first or last.
  const size_t count = entries.size();
  std::optional<size_t> current;
  if (preset.place && preset.name) {
    for (size_t i = 0; i < count && !current; ++i) {
      if (entries[i].place == *preset.place && entries[i].name == *preset.name) current = i;
    }
  }
  const size_t target = current ? (forward ? (*current + 1) % count : (*current + count - 1) % count)
                                : (forward ? 0 : count - 1);
  const StepEntry& entry = entries[target];

  // Step 5: the target's text; it may have gone since the list was built.
  std::optional<std::string> text;
  if (const auto* factory = std::get_if<FactoryPlace>(&entry.place)) {
    for (const auto& f : preset.factory) {
      if (f.category == factory->category && f.name == entry.name) {
        text = std::string(f.text);
        break;
      }
    }
  } else {
    text = preset.store->read(presets::PresetPath(std::get<UserPlace>(entry.place).folder, entry.name));
  }
  if (!text) return fmt::format("{} has gone", quoted(entry.name));

  auto parsed = Preset::parse(*text);
  if (!parsed) return fmt::format("{}: {}", quoted(entry.name), parsed.error());
  parsed->name = entry.name;
  load_preset(*parsed);
  preset.place = entry.place;
  return std::nullopt;
}

void EditorState::randomise_preset() {
  uint64_t x = xorshift64_step(splitmix64(preset.seed_state));
  preset.seed_state = x * XORSHIFT_MULTIPLIER;
  x = xorshift64_step(x);
  const auto seed = static_cast<Seed>((x * XORSHIFT_MULTIPLIER) & 0x1FFFFFF);
  randomise_preset_seeded(seed);
}

void EditorState::randomise_preset_seeded(Seed seed) {
  // Step 2: one draw per parameter in table order, through its own taper or labels.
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
  if (preset.app_version) {
    if (auto accepted = preset.app_version->accepts(parsed->product, parsed->version); !accepted) {
      return std::unexpected(accepted.error());
    }
  }
  load_preset(*parsed);
  preset.place.reset();
  return parsed->name;
}

void EditorState::import_and_flash(std::string_view text) {
  auto failed = [](std::string_view why) { return fmt::format("Couldn't import: {}", why); };
  if (presets::is_library(text)) {
    const auto library = presets::parse_library(text);
    if (!library) {
      preset.notice = failed(library.error());
      return;
    }
    if (preset.app_version) {
      if (auto accepted = preset.app_version->accepts(library->product, library->version); !accepted) {
        preset.notice = failed(accepted.error());
        return;
      }
    }
    if (!preset.store) {
      preset.notice = failed("this editor keeps no user presets");
      return;
    }
    preset.notice = presets::import_library(*preset.store, *library, preset.app_version).summary();
    return;
  }
  const auto imported = import_preset_text(text);
  preset.notice = imported ? fmt::format("Imported {}", quoted(*imported)) : failed(imported.error());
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

bool import_drop(EditorState& state, const core::DropPayload& payload) {
  if (const auto* items = std::get_if<core::DropPayload::Items>(&payload.value)) {
    return state.preset.io != nullptr && state.preset.io->import_dropped(*items);
  }
  bool taken = false;
  for (const std::string& path : std::get<core::DropPayload::Files>(payload.value).paths) {
    const std::string name = file_name_of(path);
    if (name.empty() || !presets::is_import_file(name)) continue;
    taken = true;
    const auto text = presets::read_import_file(path);
    if (!text) {
      state.preset.notice = fmt::format("Couldn't import: {}", text.error());
      continue;
    }
    state.import_and_flash(*text);
  }
  return taken;
}

}  // namespace orvane::editor
