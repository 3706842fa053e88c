/*
 * Turns the factory presets and the store's folder tree into the rows of the places column, and
 * collects folder names for the move menu. A caller that already holds a tree passes it in, so its
 * two lists come from the same reading.
 */
#include "editor/browser/browser_shared.h"

#include <algorithm>

namespace orvane::editor {

std::vector<PlaceRow> Shared::place_rows() const { return place_rows(store->tree()); }

std::vector<PlaceRow> Shared::place_rows(std::span<const presets::Folder> tree) const {
  std::vector<PlaceRow> rows;
  // Step 1: categories in order of first appearance, compared byte for byte.
  if (!factory.empty()) {
    rows.push_back({PlaceRow::Heading{"FACTORY"}});
    std::vector<std::string_view> seen;
    for (const model::FactoryPreset& preset : factory) {
      // Presets in categories Bass, Lead, Bass give two rows, Bass then Lead.
      if (std::ranges::find(seen, preset.category) != seen.end()) continue;
      seen.push_back(preset.category);
      rows.push_back({Place::factory(std::string(preset.category))});
    }
  }
  rows.push_back({PlaceRow::Heading{"USER"}});
  for (const presets::Folder& folder : tree) {
    // A folder without a name is the root.
    rows.push_back({folder.name ? Place::folder(*folder.name) : Place::root()});
  }
  rows.push_back({PlaceRow::NewFolder{}});
  return rows;
}

std::vector<std::string> Shared::folder_names() const {
  std::vector<std::string> names;
  for (const presets::Folder& folder : store->tree()) {
    if (folder.name) names.push_back(*folder.name);
  }
  return names;
}

}  // namespace orvane::editor
