#include "presets/library.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "base/fatal.h"
#include "base/utf8.h"
#include "model/preset.h"
#include "model/preset_number.h"
#include "model/unicode_text.h"
#include "presets/names.h"

namespace orvane::presets {
namespace {

// One folder of an import's working list: its name as stored and its presets' lower-case names.
struct ImportFolder {
  // The folder's name as stored; absent for the root.
  std::optional<std::string> name;
  // Lower-case forms of every preset name taken in this folder.
  std::unordered_set<std::string> names;
  // Per lower-case base name, the last suffix number found free, so clash searches resume.
  std::unordered_map<std::string, uint64_t> next_suffix;
};

// The folders an import writes into, with a lookup by lower-case folder name.
struct ImportFolders {
  // In store tree order, the root first, then folders created by the import.
  std::vector<ImportFolder> entries;
  // Lower-case folder name to the first entry of that name.
  std::unordered_map<std::string, size_t> named;
};

// A preset the import will write: the section it comes from, its trimmed name and the
// working-list entry of its folder, to pick another name if the chosen one is taken.
struct PlannedWrite {
  const PresetPath* source;
  std::string trimmed;
  size_t folder;
};

using model::each_line;
using model::skip_bom;
using model::trim;
using model::trim_end;

std::string expected_section(size_t number, std::string_view found) {
  return fmt::format("line {}: expected `library = {}` or a `[folder/name]` section, found \"{}\"", number,
                     LIBRARY_VERSION, found);
}

// The working list: every folder of the store with its taken names, and a root at the front.
ImportFolders working_list(const PresetStore& store) {
  ImportFolders folders;
  for (const Folder& folder : store.tree()) {
    ImportFolder entry{.name = folder.name, .names = {}, .next_suffix = {}};
    for (const std::string& preset : folder.presets) entry.names.insert(lower_case(preset));
    if (folder.name) folders.named.emplace(lower_case(*folder.name), folders.entries.size());
    folders.entries.push_back(std::move(entry));
  }
  const bool has_root = std::ranges::any_of(folders.entries, [](const ImportFolder& f) { return !f.name; });
  if (!has_root) {
    folders.entries.insert(folders.entries.begin(), ImportFolder{});
    for (auto& [lower, index] : folders.named) ++index;
  }
  return folders;
}

// The final name in `target`: the trimmed name, or "name n" with the smallest free n >= 2.
// Names only ever get taken, so the smallest free n never decreases and the search for a
// base resumes where it last stopped; a file of a million "[A]" stays linear.
std::string free_name(ImportFolder& target, const std::string& trimmed) {
  const std::string lower = lower_case(trimmed);
  if (!target.names.contains(lower)) return trimmed;
  uint64_t& n = target.next_suffix.try_emplace(lower, 2).first->second;
  while (true) {
    std::string candidate = fmt::format("{} {}", trimmed, n);
    if (!target.names.contains(lower_case(candidate))) return candidate;
    ++n;
  }
}

// The store's folder of lower-case name `lower`, when it has one now.
std::optional<Folder> made_meanwhile(const PresetStore& store, const std::string& lower) {
  for (Folder& folder : store.tree()) {
    if (folder.name && lower_case(*folder.name) == lower) return std::move(folder);
  }
  return std::nullopt;
}

// The working-list entry for `folder` (absent: the root), creating the folder in the store when new.
std::expected<size_t, std::string> folder_index(PresetStore& store, ImportFolders& folders,
                                                const std::optional<std::string>& folder) {
  if (!folder) {
    const auto root = std::ranges::find_if(folders.entries, [](const ImportFolder& f) { return !f.name; });
    return root == folders.entries.end() ? 0 : static_cast<size_t>(root - folders.entries.begin());
  }
  auto name = valid_folder_name(*folder);
  if (!name) return std::unexpected(std::move(name.error()));
  const std::string lower = lower_case(*name);
  if (const auto found = folders.named.find(lower); found != folders.named.end()) return found->second;
  std::unordered_set<std::string> names_taken;
  if (auto added = store.add_folder(*name); !added) {
    // Another program importing at the same time may have made the folder since the tree
    // was read; its presets then merge into that folder as into any existing one.
    const auto made = made_meanwhile(store, lower);
    if (!made) return std::unexpected(std::move(added.error()));
    name = *made->name;
    for (const std::string& preset : made->presets) names_taken.insert(lower_case(preset));
  }
  folders.named.emplace(lower, folders.entries.size());
  folders.entries.push_back(ImportFolder{.name = std::move(*name), .names = std::move(names_taken), .next_suffix = {}});
  return folders.entries.size() - 1;
}

// The store's batch write, held to its promise of one result per write, in order. A slice
// of an import may have nothing to write, and the store is not asked then.
std::vector<WriteResult> write_batch(PresetStore& store, std::span<const PresetWrite> writes) {
  if (writes.empty()) return {};
  std::vector<WriteResult> written = store.write_all(writes);
  if (written.size() != writes.size()) {
    base::fatal("PresetStore::write_all: return exactly one result per preset, in the order given");
  }
  return written;
}

}  // namespace

std::string LibraryImport::summary() const {
  std::string text = fmt::format("Imported {} preset{}", imported, imported == 1 ? "" : "s");
  std::vector<std::string> extras;
  if (renames > 0) extras.push_back(fmt::format("{} renamed", renames));
  if (!skipped.empty()) extras.push_back(fmt::format("{} skipped: {}", skipped.size(), skipped.front()));
  if (!extras.empty()) text += fmt::format(" ({})", fmt::join(extras, ", "));
  return text;
}

bool is_library(std::string_view text) {
  bool found = false;
  (void)each_line(skip_bom(text), [&](size_t, std::string_view line) -> std::expected<void, std::string> {
    const std::string_view trimmed = trim(line);
    if (trimmed.empty()) return {};
    found = trimmed == LIBRARY_HEADER;
    return std::unexpected(std::string());
  });
  return found;
}

std::expected<Library, std::string> parse_library(std::string_view text) {
  if (!is_library(text)) {
    return std::unexpected(fmt::format("not a preset library (its first line isn't \"{}\")", LIBRARY_HEADER));
  }
  Library library;
  bool versioned = false;
  // The body of the open preset section: its lines, each followed by a line feed.
  std::optional<std::pair<PresetPath, std::string>> current;
  auto finish = [&] {
    if (!current) return;
    std::string& body = current->second;
    const size_t end = body.find_last_not_of('\n');
    const size_t start = body.find_first_not_of('\n');
    body = end == std::string::npos ? std::string() : body.substr(start, end - start + 1);
    body += '\n';
    library.presets.push_back(std::move(*current));
    current.reset();
  };

  auto read = each_line(skip_bom(text), [&](size_t number, std::string_view line) -> std::expected<void, std::string> {
    const std::string_view t = trim_end(line);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      finish();
      const std::string_view inside = t.substr(1, t.size() - 2);
      const size_t slash = inside.find('/');
      const std::optional<std::string> folder =
          slash == std::string_view::npos ? std::nullopt : std::optional<std::string>(inside.substr(0, slash));
      const std::string_view name = slash == std::string_view::npos ? inside : inside.substr(slash + 1);
      if (name.empty()) {
        if (folder) library.folders.push_back(*folder);
      } else {
        current.emplace(PresetPath(folder, std::string(name)), std::string());
      }
      return {};
    }
    if (current) {
      current->second.append(line);
      current->second += '\n';
      return {};
    }
    const std::string_view content = trim(line.substr(0, line.find('#')));
    if (content.empty()) return {};
    const size_t eq = content.find('=');
    if (eq == std::string_view::npos) return std::unexpected(expected_section(number, content));
    const std::string_view key = trim(content.substr(0, eq));
    const std::string_view value = trim(content.substr(eq + 1));
    if (key == "product") {
      library.product = std::string(value);
    } else if (key == "version") {
      library.version = std::string(value);
    } else if (key == "library") {
      if (model::read_u32(value) != LIBRARY_VERSION) {
        return std::unexpected(fmt::format(
            "line {}: preset library version \"{}\" is not supported (this build reads version {})", number, value,
            LIBRARY_VERSION));
      }
      versioned = true;
    } else {
      return std::unexpected(expected_section(number, content));
    }
    return {};
  });
  if (!read) return std::unexpected(std::move(read.error()));
  finish();
  if (!versioned) return std::unexpected(std::string("no `library = ...` line"));
  return library;
}

LibraryExport export_library(const PresetStore& store, const std::optional<model::AppVersion>& app) {
  LibraryExport out;
  out.text = fmt::format("{}\nlibrary = {}\n", LIBRARY_HEADER, LIBRARY_VERSION);
  if (app) out.text += fmt::format("product = {}\nversion = {}\n", app->product, app->version);
  for (const Folder& folder : store.tree()) {
    // The root is never declared: a library without a root section still has one.
    if (folder.presets.empty() && folder.name) {
      out.text += fmt::format("\n[{}/]\n", *folder.name);
      continue;
    }
    for (const std::string& name : folder.presets) {
      const PresetPath path(folder.name, name);
      const std::optional<std::string> text = store.read(path);
      if (!text) continue;
      out.text += fmt::format("\n[{}]\n{}\n", path.to_string(), trim_end(*text));
      ++out.count;
    }
  }
  return out;
}


struct LibraryImporter::Folders : ImportFolders {};

LibraryImporter::LibraryImporter(const Library& library, std::optional<model::AppVersion> app)
    : library_(&library), app_(std::move(app)) {}

LibraryImporter::~LibraryImporter() = default;

void LibraryImporter::skip_with(const std::string& message) {
  // Skip messages quote names from the file, which may be any bytes: the user sees each bad
  // sequence as U+FFFD instead of text the editor's font cannot walk.
  result_.skipped.push_back(base::replace_invalid_utf8(message));
}

bool LibraryImporter::step(PresetStore& store, size_t budget, size_t text_budget) {
  budget = std::max<size_t>(budget, 1);
  text_budget = std::max<size_t>(text_budget, 1);
  // Presets are parsed as they are checked, so a slice of a few very long ones is cut short.
  size_t text = 0;
  auto preset_skip = [](const PresetPath& path, std::string_view message) {
    return fmt::format("\u201c{}\u201d: {}", path.to_string(), message);
  };
  // Step 1: what the store holds when the import starts; later steps keep it up to date
  // with their own writes.
  if (!folders_) folders_ = std::make_unique<Folders>(Folders{working_list(store)});
  ImportFolders& folders = *folders_;

  // Step 2: declared folders, so that empty ones arrive too.
  for (; next_folder_ < library_->folders.size() && budget > 0; ++next_folder_, --budget) {
    const std::string& folder = library_->folders[next_folder_];
    if (auto index = folder_index(store, folders, folder); !index) {
      skip_with(fmt::format("folder \u201c{}\u201d: {}", folder, index.error()));
    }
  }

  // Step 3: every preset is checked and named; one that fails a check is skipped with that
  // check's message. The rest are written together in step 4, so that a store on disk can
  // make all of them safe in one pass instead of waiting for the disk once per preset.
  std::vector<PresetWrite> writes;
  std::vector<PlannedWrite> planned;
  // Per preset section in file order: its skip message, or the index of its write.
  std::vector<std::variant<std::string, size_t>> outcomes;
  for (; next_preset_ < library_->presets.size() && budget > 0 && text < text_budget; ++next_preset_, --budget) {
    const auto& [path, body] = library_->presets[next_preset_];
    text += body.size();
    auto skip = [&](std::string_view message) { outcomes.emplace_back(preset_skip(path, message)); };
    const auto name = valid_name(path.name);
    if (!name) {
      skip(name.error());
      continue;
    }
    // Stored text must read back as text, or the preset would be listed but never load.
    if (!base::valid_utf8(body)) {
      skip("its text isn't valid UTF-8");
      continue;
    }
    const auto preset = model::Preset::parse(body);
    if (!preset) {
      skip(preset.error());
      continue;
    }
    if (app_) {
      if (auto accepted = app_->accepts(preset->product, preset->version); !accepted) {
        skip(accepted.error());
        continue;
      }
    }
    const auto index = folder_index(store, folders, path.folder);
    if (!index) {
      skip(index.error());
      continue;
    }
    ImportFolder& target = folders.entries[*index];
    std::string final_name = free_name(target, *name);
    // Taken before the write is known to succeed: a preset whose write fails keeps its
    // name from the later presets of this import.
    target.names.insert(lower_case(final_name));
    outcomes.emplace_back(writes.size());
    planned.push_back(PlannedWrite{.source = &path, .trimmed = *name, .folder = *index});
    writes.push_back(PresetWrite{.path = PresetPath(target.name, std::move(final_name)), .text = body, .replace = false});
  }

  // Step 4: the writes. Names were chosen from the tree read at the start; another program
  // importing at the same time may have taken some since. The store never replaces those,
  // and each of them goes again under the next free name until every preset has a place.
  std::vector<WriteResult> written = write_batch(store, writes);
  std::vector<size_t> taken;
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] && *written[i] == Written::NameTaken) taken.push_back(i);
  }
  while (!taken.empty()) {
    std::vector<PresetWrite> again;
    for (const size_t i : taken) {
      ImportFolder& target = folders.entries[planned[i].folder];
      writes[i].path.name = free_name(target, planned[i].trimmed);
      target.names.insert(lower_case(writes[i].path.name));
      again.push_back(writes[i]);
    }
    const std::vector<WriteResult> retried = write_batch(store, again);
    std::vector<size_t> still_taken;
    for (size_t k = 0; k < taken.size(); ++k) {
      written[taken[k]] = retried[k];
      if (retried[k] && *retried[k] == Written::NameTaken) still_taken.push_back(taken[k]);
    }
    taken = std::move(still_taken);
  }

  // Step 5: every outcome in file order.
  for (const auto& outcome : outcomes) {
    if (const auto* message = std::get_if<std::string>(&outcome)) {
      skip_with(*message);
      continue;
    }
    const size_t i = std::get<size_t>(outcome);
    if (!written[i]) {
      skip_with(preset_skip(*planned[i].source, written[i].error()));
      continue;
    }
    ++result_.imported;
    if (writes[i].path.name != planned[i].trimmed) ++result_.renames;
  }
  return done();
}

bool LibraryImporter::done() const {
  return next_folder_ == library_->folders.size() && next_preset_ == library_->presets.size();
}

LibraryImport import_library(PresetStore& store, const Library& library, const std::optional<model::AppVersion>& app) {
  LibraryImporter importer(library, app);
  importer.step(store, SIZE_MAX, SIZE_MAX);
  return importer.result();
}

}  // namespace orvane::presets
