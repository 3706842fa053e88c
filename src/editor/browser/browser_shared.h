#pragma once
// What the preset browser shares with every menu, name field and dialog it opens. Those
// panels outlive the browser's own input call: they do their store operation when the
// user confirms and report here, and the browser picks the report up at its next update.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ref_cell.h"
#include "editor/browser/place.h"
#include "model/preset.h"
#include "presets/preset_store.h"

namespace orvane::editor {

/// The browser's state that its panels report into.
struct Shared {
  /// The status line's text.
  std::optional<std::string> message;
  /// A place the browser switches to at its next update.
  std::optional<Place> pending_place;
  /// The editor's store.
  std::unique_ptr<presets::PresetStore> store;
  /// The product's built-in presets.
  std::span<const model::FactoryPreset> factory;
  /// Something was done from a panel; the browser rebuilds at its next update.
  bool dirty = false;

  /// The places column: the factory categories under "FACTORY" when there are any, then
  /// "USER" with the root and every folder, then "+ New Folder".
  std::vector<PlaceRow> place_rows() const;
  /// The same rows from `tree`, a reading of the store already made.
  std::vector<PlaceRow> place_rows(std::span<const presets::Folder> tree) const;
  /// Every folder's name in the store's order, without the root.
  std::vector<std::string> folder_names() const;
};

/// The one `Shared` of a browser, as it and its panels hold it.
using SharedHandle = std::shared_ptr<base::RefCell<Shared>>;

/// What a conflicting borrow of `Shared` says.
inline constexpr std::string_view SHARED_IN_USE =
    "the browser's shared state is already borrowed: release it before calling into another panel";

}  // namespace orvane::editor
