#pragma once
// Preset libraries (".presetbank"): one text carrying many user presets and their folders,
// so a whole collection moves between machines. Reading never touches a store; importing
// merges into one, renaming on clashes and skipping (with a reason) whatever does not fit,
// so a bad or hostile file costs only its own bad sections.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/preset_version.h"
#include "presets/preset_path.h"
#include "presets/preset_store.h"

namespace orvane::presets {

/// The first line of every library.
inline constexpr std::string_view LIBRARY_HEADER = "# orvane preset library";
/// The only library format version this build reads and writes.
inline constexpr uint32_t LIBRARY_VERSION = 1;

/// A parsed library file.
struct Library {
  /// Names from "[folder/]" sections, in file order, as written.
  std::vector<std::string> folders;
  /// Preset sections in file order: the path as written in the brackets and the body text.
  std::vector<std::pair<PresetPath, std::string>> presets;
  /// The last "product" header value.
  std::optional<std::string> product;
  /// The last "version" header value.
  std::optional<std::string> version;
};

/// What an import did.
struct LibraryImport {
  /// One message per folder or preset left out, in processing order.
  std::vector<std::string> skipped;
  /// Presets written to the store.
  size_t imported = 0;
  /// Presets written under a name other than their own.
  size_t renames = 0;

  /// One line for the user, e.g. "Imported 5 presets (1 renamed, 2 skipped: …)".
  std::string summary() const;
};

/// A store's presets as one library text, and how many presets it holds.
struct LibraryExport {
  std::string text;
  /// Presets written into it; 0 means there is nothing worth exporting.
  size_t count = 0;
};

/// True when the first non-blank line is the library header.
bool is_library(std::string_view text);
/// The library in `text`, or the message of its first bad header line.
std::expected<Library, std::string> parse_library(std::string_view text);
/// Every readable user preset of `store` as one library, with the product lines when `app` is known.
LibraryExport export_library(const PresetStore& store, const std::optional<model::AppVersion>& app);
/// Copies `library` into `store`, every preset in one batch write: folders merge by
/// lower-case name, clashing presets get "Name 2"…
LibraryImport import_library(PresetStore& store, const Library& library, const std::optional<model::AppVersion>& app);

/// `import_library` a bounded slice at a time, for an editor that must not stop for a
/// large library: each step creates and writes at most its budget of folders and presets,
/// and the steps together do what one `import_library` call does. The store's contents
/// are read once, at the first step; between steps only this import may change the store.
class LibraryImporter {
 public:
  /// `library` must outlive the importer.
  LibraryImporter(const Library& library, std::optional<model::AppVersion> app);
  LibraryImporter(const LibraryImporter&) = delete;
  LibraryImporter& operator=(const LibraryImporter&) = delete;
  ~LibraryImporter();

  /// Handles the next `budget` declared folders and preset sections (at least one),
  /// ending the slice early once the presets handled hold `text_budget` bytes of text; true
  /// once the whole library is done.
  bool step(PresetStore& store, size_t budget, size_t text_budget = SIZE_MAX);
  bool done() const;
  /// What the steps so far did.
  const LibraryImport& result() const { return result_; }

 private:
  struct Folders;
  void skip_with(const std::string& message);

  const Library* library_;
  std::optional<model::AppVersion> app_;
  std::unique_ptr<Folders> folders_;
  size_t next_folder_ = 0;
  size_t next_preset_ = 0;
  LibraryImport result_;
};

}  // namespace orvane::presets
