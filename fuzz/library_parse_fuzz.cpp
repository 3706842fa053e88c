// Arbitrary bytes into the library reader and, when they read, through a whole import
// into a store in memory. A library file is the easiest way to hand the editor hostile
// names, so this checks what the store relies on: only names that pass the name rules
// are ever written, every section is either imported or skipped with a readable message,
// and exporting the result reads back to the same presets.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/fatal.h"
#include "editor/library.h"
#include "editor/names.h"
#include "model/preset.h"
#include "model/unicode_text.h"

namespace {

using namespace orvane;

void check(bool ok, std::string_view what) {
  if (!ok) fatal(what);
}

// Keeps presets by folder and name; refuses what a real store would refuse.
class MemoryStore final : public PresetStore {
 public:
  std::vector<Folder> tree() const override {
    std::vector<Folder> tree;
    for (const auto& [folder, presets] : folders_) {
      Folder entry{folder, {}};
      for (const auto& [name, text] : presets) entry.presets.push_back(name);
      sort_names(entry.presets);
      tree.push_back(std::move(entry));
    }
    return tree;
  }
  std::optional<std::string> read(const PresetPath& path) const override {
    const auto folder = folders_.find(path.folder);
    if (folder == folders_.end()) return std::nullopt;
    const auto preset = folder->second.find(path.name);
    if (preset == folder->second.end()) return std::nullopt;
    return preset->second;
  }
  StoreResult write(const PresetPath& path, std::string_view text) override {
    const auto valid = valid_path(path);
    if (!valid) return std::unexpected(valid.error());
    check(*valid == path, "an import wrote an untrimmed name");
    folders_[valid->folder][valid->name] = std::string(text);
    return {};
  }
  StoreResult remove(const PresetPath&) override { return std::unexpected(std::string("unused")); }
  StoreResult add_folder(std::string_view name) override {
    const auto valid = valid_folder_name(name);
    check(valid.has_value() && *valid == name, "an import created a folder the name rules refuse");
    check(folders_.emplace(*valid, std::map<std::string, std::string>{}).second, "an import re-created a folder");
    return {};
  }
  StoreResult rename_folder(std::string_view, std::string_view) override {
    return std::unexpected(std::string("unused"));
  }
  StoreResult remove_folder(std::string_view) override { return std::unexpected(std::string("unused")); }
  StoreResult rename(const PresetPath&, std::string_view) override { return std::unexpected(std::string("unused")); }
  StoreResult move_to(const PresetPath&, const std::optional<std::string>&) override {
    return std::unexpected(std::string("unused"));
  }

  size_t preset_count() const {
    size_t count = 0;
    for (const auto& [folder, presets] : folders_) count += presets.size();
    return count;
  }

 private:
  std::map<std::optional<std::string>, std::map<std::string, std::string>> folders_{{std::nullopt, {}}};
};

bool same_preset(const model::Preset& a, const model::Preset& b) {
  if (a.name != b.name || a.product != b.product || a.version != b.version || a.category != b.category ||
      a.author != b.author || a.comment != b.comment || a.values.size() != b.values.size()) {
    return false;
  }
  for (size_t i = 0; i < a.values.size(); ++i) {
    const float x = a.values[i].value;
    const float y = b.values[i].value;
    if (a.values[i].id != b.values[i].id) return false;
    if (!(std::isnan(x) && std::isnan(y)) && std::bit_cast<uint32_t>(x) != std::bit_cast<uint32_t>(y)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto library = parse_library(text);
  if (!library) {
    check(!library.error().empty(), "a refusal without a message");
    return 0;
  }

  // Step 1: import; each section is written once or skipped once.
  const std::optional<model::AppVersion> app =
      size % 2 ? std::optional(model::AppVersion{"Ostrel", "0.3.1"}) : std::nullopt;
  MemoryStore store;
  const LibraryImport result = import_library(store, *library, app);
  check(result.imported == store.preset_count(), "an imported preset is missing from the store");
  check(result.imported + result.skipped.size() <= library->presets.size() + library->folders.size(),
        "more outcomes than sections");
  check(result.renames <= result.imported, "more renames than imports");
  check(model::valid_utf8(result.summary()), "the summary is not UTF-8 text");
  for (const std::string& message : result.skipped) {
    check(model::valid_utf8(message), "a skip message is not UTF-8 text");
  }

  // Step 2: the export of what was imported reads back to the same presets.
  const LibraryExport exported = export_library(store, app);
  check(exported.count == result.imported, "the export lost presets");
  const auto again = parse_library(exported.text);
  check(again.has_value(), "an exported library does not read back");
  check(again->presets.size() == exported.count, "the exported sections do not match the count");
  for (const auto& [path, body] : again->presets) {
    const auto stored = store.read(path);
    check(stored.has_value(), "an exported path is not in the store");
    const auto before = model::Preset::parse(*stored);
    const auto after = model::Preset::parse(body);
    check(before && after && same_preset(*before, *after), "a preset changed in export and import");
  }
  return 0;
}
