#include "editor/preset_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace orvane::editor {

namespace {

constexpr std::string_view FACTORY_PREFIX = "factory:";
constexpr std::string_view USER_PREFIX = "user:";

// One entry of the list that stepping walks.
struct StepEntry {
  PresetPlace place;
  std::string name;
};

}  // namespace

std::string quoted(std::string_view name) { return fmt::format("\u201c{}\u201d", name); }

std::string import_failed(std::string_view why) { return fmt::format("Couldn't import: {}", why); }

std::string preset_import_notice(const std::expected<std::string, std::string>& imported) {
  return imported ? fmt::format("Imported {}", quoted(*imported)) : import_failed(imported.error());
}

void PresetSession::attach_store(std::unique_ptr<presets::PresetStore> store,
                                 std::span<const model::FactoryPreset> factory) {
  store_.emplace(std::move(store));
  factory_ = factory;
}

void PresetSession::start_load(const model::Preset& loaded) {
  suggested_folder_.reset();
  comment_ = loaded.comment;
  loading_ = true;
  modified_ = false;
}

void PresetSession::finish_load(const model::Preset& loaded) {
  loading_ = false;
  name_ = loaded.name;
  modified_ = false;
  ++loads_;
}

void PresetSession::mark_saved(std::string name, PresetPlace place) {
  name_ = std::move(name);
  place_ = std::move(place);
  modified_ = false;
}

void PresetSession::save_ui_state(std::vector<model::UiEntry>& entries) const {
  if (name_) entries.emplace_back("preset.name", *name_);
  if (comment_) entries.emplace_back("preset.comment", *comment_);
  if (const UserPlace* user = user_place()) {
    entries.emplace_back("preset.place", fmt::format("{}{}", USER_PREFIX, user->folder.value_or("")));
  } else if (place_) {
    entries.emplace_back("preset.place", fmt::format("{}{}", FACTORY_PREFIX, std::get<FactoryPlace>(*place_).category));
  }
  if (modified_) entries.emplace_back("preset.modified", "1");
}

void PresetSession::restore_ui_state(std::span<const model::UiEntry> entries) {
  comment_.reset();
  name_.reset();
  place_.reset();
  modified_ = false;
  for (const auto& [key, value] : entries) {
    if (key == "preset.name") {
      name_ = value;
    } else if (key == "preset.comment") {
      comment_ = value;
    } else if (key == "preset.place") {
      place_ = resolve_place(value);
    } else if (key == "preset.modified") {
      modified_ = value == "1";
    }
  }
}

std::optional<PresetPlace> PresetSession::resolve_place(std::string_view value) const {
  if (value.starts_with(FACTORY_PREFIX)) {
    // A factory place only stands when this editor still has that category.
    const std::string_view category = value.substr(FACTORY_PREFIX.size());
    if (!has_factory_category(category)) return std::nullopt;
    return FactoryPlace{std::string(category)};
  }
  if (value.starts_with(USER_PREFIX)) {
    const std::string_view folder = value.substr(USER_PREFIX.size());
    if (folder.empty()) return UserPlace{};
    return UserPlace{std::string(folder)};
  }
  return std::nullopt;
}

bool PresetSession::has_factory_category(std::string_view category) const {
  return store_.has_value() &&
         std::ranges::any_of(factory_, [&](const model::FactoryPreset& p) { return p.category == category; });
}

model::Preset PresetSession::capture_preset(std::string_view name, const model::Model& model) const {
  model::Preset captured = model::Preset::capture(name, model.params(), model.values());
  if (app_version_) {
    captured.product = app_version_->product;
    captured.version = app_version_->version;
  }
  captured.comment = comment_;
  return captured;
}

std::pair<std::string, std::string> PresetSession::current_preset_text(const model::Model& model) const {
  std::string name = name_.value_or(std::string(INIT_NAME));
  std::string text = capture_preset(name, model).to_text(model.params());
  return {std::move(name), std::move(text)};
}

std::expected<void, std::string> PresetSession::write_user_preset(std::string_view name,
                                                                  std::optional<std::string> folder,
                                                                  const model::Model& model) {
  if (!store_) return std::unexpected("no presets");
  const std::string text = capture_preset(name, model).to_text(model.params());
  if (auto written = store_->write(presets::PresetPath(folder, std::string(name)), text); !written) return written;
  mark_saved(std::string(name), UserPlace{std::move(folder)});
  return {};
}

std::optional<std::expected<void, std::string>> PresetSession::save_preset_in_place(const model::Model& model) {
  const UserPlace* user = user_place();
  if (user == nullptr || !name_) return std::nullopt;
  return write_user_preset(std::string(*name_), user->folder, model);
}

std::optional<std::string> PresetSession::library_refusal(const presets::Library& library) const {
  if (auto accepted = accepts(library.product, library.version); !accepted) return import_failed(accepted.error());
  if (!store_) return import_failed("this editor keeps no user presets");
  return std::nullopt;
}

void PresetSession::import_library_text(std::string_view text) {
  const auto library = presets::parse_library(text);
  if (!library) {
    notice_ = import_failed(library.error());
  } else if (auto refused = library_refusal(*library)) {
    notice_ = std::move(*refused);
  } else {
    notice_ = presets::import_library(*store_, *library, app_version_).summary();
  }
}

std::expected<SteppedPreset, std::string> PresetSession::neighbour(bool forward) const {
  constexpr std::string_view NONE = "No presets yet";
  if (!store_) return std::unexpected(std::string(NONE));

  // Step 1: factory presets first, then the user store in its tree order.
  std::vector<StepEntry> entries;
  for (const auto& f : factory_) entries.push_back({FactoryPlace{std::string(f.category)}, std::string(f.name)});
  for (const presets::Folder& folder : store_->tree()) {
    for (const auto& preset_name : folder.presets) entries.push_back({UserPlace{folder.name}, preset_name});
  }
  if (entries.empty()) return std::unexpected(std::string(NONE));

  // Step 2: from the current preset, wrapping both ways; without one, the first or last.
  const size_t count = entries.size();
  std::optional<size_t> current;
  if (place_ && name_) {
    for (size_t i = 0; i < count && !current; ++i) {
      if (entries[i].place == *place_ && entries[i].name == *name_) current = i;
    }
  }
  const size_t target = current ? (forward ? (*current + 1) % count : (*current + count - 1) % count)
                                : (forward ? 0 : count - 1);
  const StepEntry& entry = entries[target];

  // Step 3: the target's text; it may have gone since the list was built.
  std::optional<std::string> text;
  if (const auto* factory_place = std::get_if<FactoryPlace>(&entry.place)) {
    for (const auto& f : factory_) {
      if (f.category == factory_place->category && f.name == entry.name) {
        text = std::string(f.text);
        break;
      }
    }
  } else {
    text = store_->read(presets::PresetPath(std::get<UserPlace>(entry.place).folder, entry.name));
  }
  if (!text) return std::unexpected(fmt::format("{} has gone", quoted(entry.name)));

  auto parsed = model::Preset::parse(*text);
  if (!parsed) return std::unexpected(fmt::format("{}: {}", quoted(entry.name), parsed.error()));
  parsed->name = entry.name;
  return SteppedPreset{entry.place, std::move(*parsed)};
}

Seed PresetSession::next_seed() {
  uint64_t x = xorshift64_step(splitmix64(seed_state_));
  seed_state_ = x * XORSHIFT_MULTIPLIER;
  x = xorshift64_step(x);
  return static_cast<Seed>((x * XORSHIFT_MULTIPLIER) & 0x1FFFFFF);
}

std::expected<void, std::string> PresetSession::accepts(const std::optional<std::string>& product,
                                                        const std::optional<std::string>& version) const {
  if (!app_version_) return {};
  return app_version_->accepts(product, version);
}

}  // namespace orvane::editor
