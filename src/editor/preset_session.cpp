#include "editor/preset_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace orvane::editor {

namespace {

// One entry of the list that stepping walks.
struct StepEntry {
  PresetPlace place;
  std::string name;
};

}  // namespace

std::string quoted(std::string_view name) { return fmt::format("\u201c{}\u201d", name); }

std::string import_failed(std::string_view why) { return fmt::format("Couldn't import: {}", why); }

bool PresetSession::has_factory_category(std::string_view category) const {
  return store.has_value() &&
         std::ranges::any_of(factory, [&](const model::FactoryPreset& p) { return p.category == category; });
}

std::expected<SteppedPreset, std::string> PresetSession::neighbour(bool forward) const {
  constexpr std::string_view NONE = "No presets yet";
  if (!store) return std::unexpected(std::string(NONE));

  // Step 1: factory presets first, then the user store in its tree order.
  std::vector<StepEntry> entries;
  for (const auto& f : factory) entries.push_back({FactoryPlace{std::string(f.category)}, std::string(f.name)});
  for (const presets::Folder& folder : store->tree()) {
    for (const auto& preset_name : folder.presets) entries.push_back({UserPlace{folder.name}, preset_name});
  }
  if (entries.empty()) return std::unexpected(std::string(NONE));

  // Step 2: from the current preset, wrapping both ways; without one, the first or last.
  const size_t count = entries.size();
  std::optional<size_t> current;
  if (place && name) {
    for (size_t i = 0; i < count && !current; ++i) {
      if (entries[i].place == *place && entries[i].name == *name) current = i;
    }
  }
  const size_t target = current ? (forward ? (*current + 1) % count : (*current + count - 1) % count)
                                : (forward ? 0 : count - 1);
  const StepEntry& entry = entries[target];

  // Step 3: the target's text; it may have gone since the list was built.
  std::optional<std::string> text;
  if (const auto* factory_place = std::get_if<FactoryPlace>(&entry.place)) {
    for (const auto& f : factory) {
      if (f.category == factory_place->category && f.name == entry.name) {
        text = std::string(f.text);
        break;
      }
    }
  } else {
    text = store->read(presets::PresetPath(std::get<UserPlace>(entry.place).folder, entry.name));
  }
  if (!text) return std::unexpected(fmt::format("{} has gone", quoted(entry.name)));

  auto parsed = model::Preset::parse(*text);
  if (!parsed) return std::unexpected(fmt::format("{}: {}", quoted(entry.name), parsed.error()));
  parsed->name = entry.name;
  return SteppedPreset{entry.place, std::move(*parsed)};
}

Seed PresetSession::next_seed() {
  uint64_t x = xorshift64_step(splitmix64(seed_state));
  seed_state = x * XORSHIFT_MULTIPLIER;
  x = xorshift64_step(x);
  return static_cast<Seed>((x * XORSHIFT_MULTIPLIER) & 0x1FFFFFF);
}

std::expected<void, std::string> PresetSession::accepts(const std::optional<std::string>& product,
                                                        const std::optional<std::string>& version) const {
  if (!app_version) return {};
  return app_version->accepts(product, version);
}

}  // namespace orvane::editor
