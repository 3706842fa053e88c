#include "clap/preset_places.h"

#include <fmt/format.h>

#include "native/dir_store.h"

namespace orvane::clap {

std::optional<std::filesystem::path> user_preset_dir(const shell::OrvanePlugin& product) {
  return native::DirStore::default_for(product.ui().vendor, product.ui().name);
}

std::string factory_key(const model::FactoryPreset& preset) {
  return fmt::format("{}/{}", preset.category, preset.name);
}

const model::FactoryPreset* find_factory(std::span<const model::FactoryPreset> factory, std::string_view key) {
  for (const auto& preset : factory) {
    // Compared whole, so a slash inside a name or category cannot split a key wrongly.
    if (key.size() == preset.category.size() + 1 + preset.name.size() && key.starts_with(preset.category) &&
        key[preset.category.size()] == '/' && key.ends_with(preset.name)) {
      return &preset;
    }
  }
  return nullptr;
}

std::optional<std::optional<std::string>> user_folder_of(const std::filesystem::path& dir,
                                                         const std::filesystem::path& file) {
  const auto parent = file.lexically_normal().parent_path();
  const auto root = dir.lexically_normal();
  auto same = [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return a.lexically_relative(b) == std::filesystem::path(".");
  };
  if (same(parent, root)) return std::optional<std::string>{};
  if (same(parent.parent_path(), root)) return std::optional<std::string>{parent.filename().string()};
  return std::nullopt;
}

}  // namespace orvane::clap
