// What importing a large preset library into the preset directory costs. A library chosen
// in the file dialog is imported whole on the editor's thread, so this is time the user
// sees frozen; a dropped one is imported a slice per tick, and `drop_slice_into_directory`
// is the longest a tick of it takes. Baselines in the same run:
// the same import into a store in memory (the import's own work, no disk), the same files
// written plainly with no crash safety at all (the disk's floor), and the directory made
// to write one preset at a time, each safe on its own (the cost batching removes).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/unique_fd.h"
#include "editor/drop_import.h"
#include "native/dir_store.h"
#include "presets/library.h"
#include "support/memory_store.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

constexpr int PRESETS = 10000;
constexpr int FOLDERS = 20;

// A library as an export of a large collection: presets spread over folders and the root,
// each a full preset text.
const presets::Library& large_library() {
  static const presets::Library library = [] {
    std::string text = "# orvane preset library\nlibrary = 1\nproduct = Ostrel\nversion = 0.3.1\n";
    for (int i = 0; i < PRESETS; ++i) {
      const int folder = i % (FOLDERS + 1);
      const std::string name = fmt::format("Preset {}", i);
      text += folder == FOLDERS ? fmt::format("\n[{}]\n", name) : fmt::format("\n[Folder {}/{}]\n", folder, name);
      text += fmt::format(
          "# orvane preset\nformat = 1\nproduct = Ostrel\nversion = 0.3.1\nname = {}\n"
          "p1 = 3.5  # Gain\np2 = 0  # Auto Gain: Off\np3 = 0.30103  # Gamma\np4 = {}  # Bit Depth\n"
          "p5 = 20  # Smoothing\np6 = 1  # Crush Mode: Symmetric\np7 = 80  # Mix\n"
          "p8 = 1  # Stereo: Separate\np9 = 115  # Decay\np10 = 1  # Detect: Range\n",
          name, 1 + i % 16);
    }
    auto parsed = presets::parse_library(text);
    if (!parsed) std::abort();
    return *parsed;
  }();
  return library;
}

// A fresh, empty directory per iteration, removed again outside the timed part.
class ScratchDir {
 public:
  ScratchDir() : path_(fs::temp_directory_path() / fmt::format("ostrel-import-bench-{}", getpid())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Baseline: the whole import into memory.
void import_into_memory(benchmark::State& state) {
  const presets::Library& library = large_library();
  for (auto _ : state) {
    test_support::MemoryStore store;
    const auto result = presets::import_library(store, library, std::nullopt);
    if (result.imported != PRESETS) state.SkipWithError("presets were skipped");
  }
  state.SetItemsProcessed(state.iterations() * PRESETS);
}

// Baseline: the same texts as plain files, no temporary files, no syncing, no checks.
void plain_files(benchmark::State& state) {
  const presets::Library& library = large_library();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<ScratchDir> dir(std::in_place);
    for (int f = 0; f < FOLDERS; ++f) fs::create_directory(dir->path() / fmt::format("Folder {}", f));
    state.ResumeTiming();
    for (const auto& [path, text] : library.presets) {
      const fs::path file = (path.folder ? dir->path() / *path.folder : dir->path()) / (path.name + ".preset");
      base::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
      if (!fd || ::write(fd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        state.SkipWithError("a plain write failed");
      }
    }
    state.PauseTiming();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * PRESETS);
}

// The preset directory writing a batch one preset at a time, each write waiting for the
// disk on its own: what an import cost before batches were written together.
class OneAtATime final : public presets::PresetStore {
 public:
  explicit OneAtATime(fs::path root) : store_(std::move(root)) {}
  std::vector<presets::Folder> tree() const override { return store_.tree(); }
  std::optional<std::string> read(const presets::PresetPath& path) const override { return store_.read(path); }
  presets::StoreResult write(const presets::PresetPath& path, std::string_view text) override {
    return store_.write(path, text);
  }
  presets::StoreResult remove(const presets::PresetPath& path) override { return store_.remove(path); }
  presets::StoreResult add_folder(std::string_view name) override { return store_.add_folder(name); }
  presets::StoreResult rename_folder(std::string_view from, std::string_view to) override {
    return store_.rename_folder(from, to);
  }
  presets::StoreResult remove_folder(std::string_view name) override { return store_.remove_folder(name); }
  presets::StoreResult rename(const presets::PresetPath& path, std::string_view name) override {
    return store_.rename(path, name);
  }
  presets::StoreResult move_to(const presets::PresetPath& path, const std::optional<std::string>& folder) override {
    return store_.move_to(path, folder);
  }

 private:
  native::DirStore store_;
};

// The import as the editor runs it for a dropped library: into the on-disk preset
// directory, through `Store` (the directory itself, or `OneAtATime`).
template <class Store>
void import_into_directory(benchmark::State& state) {
  const presets::Library& library = large_library();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<ScratchDir> dir(std::in_place);
    Store store(dir->path() / "presets");
    state.ResumeTiming();
    const auto result = presets::import_library(store, library, std::nullopt);
    state.PauseTiming();
    if (result.imported != PRESETS) state.SkipWithError("presets were skipped");
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * PRESETS);
}

// One tick's slice of a dropped library, the first (which also reads the directory's tree),
// into the preset directory.
void drop_slice_into_directory(benchmark::State& state) {
  const presets::Library& library = large_library();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<ScratchDir> dir(std::in_place);
    native::DirStore store(dir->path() / "presets");
    presets::LibraryImporter importer(library, std::nullopt);
    state.ResumeTiming();
    importer.step(store, editor::DROP_PRESETS_PER_TICK, editor::DROP_TEXT_PER_TICK);
    state.PauseTiming();
    if (importer.result().imported + FOLDERS < editor::DROP_PRESETS_PER_TICK) state.SkipWithError("presets were skipped");
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * editor::DROP_PRESETS_PER_TICK);
}

}  // namespace

BENCHMARK(drop_slice_into_directory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(import_into_memory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plain_files)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(import_into_directory<native::DirStore>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(import_into_directory<OneAtATime>)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
