// The editor state's preset operations, the ones that load values: a preset, "Init", the
// next preset, a random draw, imports and dropped files. Every failure comes back as a
// sentence for the user; the current values never change on a failure.

#include <fmt/format.h>

#include "base/utf8.h"
#include "editor/editor_state.h"
#include "presets/import_file.h"
#include "presets/library.h"

namespace orvane::editor {

using model::Preset;

namespace {

// The last path component, as text; invalid UTF-8 becomes U+FFFD.
std::string file_name_of(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return base::replace_invalid_utf8(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void EditorState::load_preset(const Preset& loaded) {
  // Step 1: one value per parameter.
  const std::vector<float> values = loaded.values_for(model_.params());
  // Step 2: earlier edits reach the engine before the marker.
  flush_engine();
  engine_->send(bridge::EngineMessage::preset_marker());
  flush_wanted_ = true;
  // Step 3: one undo step, not counted as a change of the preset.
  preset_.start_load(loaded);
  model_.edit(model::EditOrigin::Editor).group(values);
  flush_engine();
  preset_.finish_load(loaded);
}

void EditorState::init_preset() {
  Preset init;
  init.name = INIT_NAME;
  load_preset(init);
  preset_.forget();
}

std::optional<std::string> EditorState::step_preset(bool forward) {
  auto next = preset_.neighbour(forward);
  if (!next) return std::move(next.error());
  load_preset(next->preset);
  preset_.set_place(std::move(next->place));
  return std::nullopt;
}

void EditorState::randomise_preset() { randomise_preset_seeded(preset_.next_seed()); }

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
  // Without a product randomiser nothing suggests a folder, and the load cleared it.
  load_preset(drawn);
  preset_.set_place(std::nullopt);
}

std::expected<std::string, std::string> EditorState::import_preset_text(std::string_view text) {
  auto parsed = Preset::parse(text);
  if (!parsed) return std::unexpected(parsed.error());
  return import_parsed_preset(*parsed);
}

std::expected<std::string, std::string> EditorState::import_parsed_preset(const Preset& parsed) {
  if (auto accepted = preset_.accepts(parsed.product, parsed.version); !accepted) {
    return std::unexpected(std::move(accepted.error()));
  }
  load_preset(parsed);
  preset_.set_place(std::nullopt);
  return parsed.name;
}

void EditorState::import_and_flash(std::string_view text) {
  if (presets::is_library(text)) {
    preset_.import_library_text(text);
    return;
  }
  preset_.set_notice(preset_import_notice(import_preset_text(text)));
}

void EditorState::drain_io_events() {
  while (preset_.io()) {
    const auto event = preset_.io()->take_event();
    if (!event) return;
    switch (event->kind) {
      case presets::IoEvent::Kind::Imported:
        import_and_flash(event->text);
        break;
      case presets::IoEvent::Kind::Exported:
        preset_.set_notice(fmt::format("Exported {}", quoted(event->text)));
        break;
      case presets::IoEvent::Kind::Failed:
        preset_.set_notice(event->text);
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
    preset_.set_notice(std::move(*notice));
    drop_.reset();
  }
}

bool import_drop(EditorState& state, const core::DropPayload& payload) {
  if (const auto* items = std::get_if<core::DropPayload::Items>(&payload.value)) {
    return state.preset().io() != nullptr && state.preset().io()->import_dropped(*items);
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
