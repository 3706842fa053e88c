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

#include "base/utf8.h"
#include "fuzz_check.h"
#include "model/preset.h"
#include "presets/library.h"
#include "presets/names.h"
#include "support/memory_store.h"

namespace {

using namespace orvane;

using ostrel_fuzz::check;

using test_support::MemoryStore;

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
  const auto library = presets::parse_library(text);
  if (!library) {
    check(!library.error().empty(), "a refusal without a message");
    return 0;
  }

  // Step 1: import; each section is written once or skipped once.
  const std::optional<model::AppVersion> app =
      size % 2 ? std::optional(model::AppVersion{"Ostrel", "0.3.1"}) : std::nullopt;
  MemoryStore store;
  const presets::LibraryImport result = presets::import_library(store, *library, app);
  check(result.imported == store.preset_count(), "an imported preset is missing from the store");
  check(store.untrimmed_names == 0, "an import passed a name the rules had to trim");
  check(store.repeated_folders == 0, "an import re-created a folder");
  check(result.imported + result.skipped.size() <= library->presets.size() + library->folders.size(),
        "more outcomes than sections");
  check(result.renames <= result.imported, "more renames than imports");
  check(base::valid_utf8(result.summary()), "the summary is not UTF-8 text");
  for (const std::string& message : result.skipped) {
    check(base::valid_utf8(message), "a skip message is not UTF-8 text");
  }

  // Step 2: the export of what was imported reads back to the same presets.
  const presets::LibraryExport exported = presets::export_library(store, app);
  check(exported.count == result.imported, "the export lost presets");
  const auto again = presets::parse_library(exported.text);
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
