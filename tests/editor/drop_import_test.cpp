// Dropped files as the editor's ticks import them: small drops end as they always did, a
// drop of a thousand paths or of a large library does a bounded amount of work per tick,
// and whatever is past the drop's limits is left out with a notice that names them.

#include "editor/drop_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "bridge/message.h"
#include "editor/editor_state.h"
#include "support/finish_drop.h"
#include "support/memory_store.h"
#include "support/recording_link.h"

namespace orvane::editor {
namespace drop_import_test {

namespace fs = std::filesystem;

constexpr model::ParamSpec TABLE[] = {
    {.name = "Amount", .unit = "%", .min = 0, .max = 100, .default_value = 50, .id = 1},
};
constexpr core::Layout NO_CONTROLS{{}, {}, {100.0f, 50.0f}};

std::string preset_text(std::string_view name, float amount, std::string_view padding = {}) {
  return fmt::format("# orvane preset\nformat = 1\nname = {}\nproduct = Test\nversion = 1.0.0\np1 = {}\n{}", name,
                     amount, padding);
}

std::string library_text(size_t count) {
  std::string text = "# orvane preset library\nlibrary = 1\nproduct = Test\nversion = 1.0.0\n\n[Pads/]\n";
  for (size_t i = 0; i < count; ++i) {
    const std::string name = fmt::format("P{}", i);
    text += fmt::format("\n[{}{}]\n{}", i % 2 == 0 ? "Pads/" : "", name, preset_text(name, 10));
  }
  return text;
}

// The most work any one tick did.
struct TickWork {
  size_t ticks = 0;
  // Presets loaded into the editor, and presets written to the store.
  size_t loads = 0;
  size_t writes = 0;
};

class DropImports : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("ostrel-drops-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fresh_state();
  }
  // A new editor with an empty store.
  void fresh_state() {
    state.reset();
    sent.clear();
    state = std::make_unique<EditorState>(NO_CONTROLS, TABLE, std::vector<std::unique_ptr<binding::Binding>>{},
                                          std::make_unique<test_support::RecordingLink>(sent, host));
    state->preset().set_app_version(model::AppVersion{"Test", "1.0.0"});
    auto owned = std::make_unique<test_support::MemoryStore>();
    store = owned.get();
    state->preset().attach_store(std::move(owned), {});
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path write_file(const std::string& name, std::string_view contents) {
    std::ofstream(root / name, std::ios::binary) << contents;
    return root / name;
  }
  size_t loads() const {
    return static_cast<size_t>(std::ranges::count_if(
        sent, [](const bridge::EngineMessage& m) { return m.kind == bridge::EngineMessage::preset_marker().kind; }));
  }

  // Drops `paths` and ticks as the view does until the drop is done, keeping the most work
  // of any one tick; the work is counted, never timed.
  TickWork drop(const std::vector<fs::path>& paths) {
    std::vector<std::string> files;
    for (const fs::path& path : paths) files.push_back(path.string());
    EXPECT_TRUE(import_drop(*state, core::DropPayload{core::DropPayload::Files{std::move(files)}}));
    EXPECT_FALSE(state->preset().notice()) << "nothing is said before the drop is done";
    TickWork most;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (state->dropping() && std::chrono::steady_clock::now() < deadline) {
      const size_t loaded = loads();
      const size_t written = store->preset_count();
      state->advance_drop();
      ++most.ticks;
      most.loads = std::max(most.loads, loads() - loaded);
      most.writes = std::max(most.writes, store->preset_count() - written);
      if (state->dropping()) {
        EXPECT_FALSE(state->preset().notice()) << "a notice came before the end";
      }
      std::this_thread::yield();
    }
    EXPECT_FALSE(state->dropping()) << "the drop did not finish";
    return most;
  }

  fs::path root;
  std::vector<bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  std::unique_ptr<EditorState> state;
  test_support::MemoryStore* store = nullptr;
};

TEST_F(DropImports, SmallDropsEndAsTheyAlwaysDid) {
  const fs::path warm = write_file("warm.preset", preset_text("Warm", 20));
  const fs::path bright = write_file("b.PRESET", preset_text("Bright", 90));
  const fs::path bank = write_file("set.presetbank", library_text(3));
  const fs::path other = write_file("other.preset", "# orvane preset\nformat = 1\nname = X\nproduct = Else\nversion = 1\n");
  const struct {
    const char* name;
    std::vector<fs::path> files;
    std::string notice;
    float amount;
    size_t loads;
    size_t stored;
  } rows[] = {
      {"a preset", {bright}, "Imported \u201cBright\u201d", 90, 1, 0},
      {"the last of two presets is the one shown", {warm, bright}, "Imported \u201cBright\u201d", 90, 2, 0},
      {"a library loads nothing", {bank}, "Imported 3 presets", 50, 0, 3},
      {"a file named twice is imported once", {bank, bright, bank}, "Imported \u201cBright\u201d", 90, 1, 3},
      {"a missing file", {root / "gone.preset"}, "Couldn't import: No such file or directory (os error 2)", 50, 0, 0},
      {"another product's preset", {other}, "Couldn't import: it is a Else preset, not Test", 50, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fresh_state();
    const TickWork work = drop(row.files);
    EXPECT_EQ(state->preset().notice(), row.notice);
    EXPECT_EQ(state->model().value(0), row.amount);
    EXPECT_EQ(loads(), row.loads);
    EXPECT_EQ(store->preset_count(), row.stored);
    EXPECT_LE(work.loads, 1u);
  }
}

TEST_F(DropImports, AThousandPathsDoBoundedWorkPerTickAndTheRestIsLeftOut) {
  // 1,000 names for one preset file of 1 MiB.
  std::string padding;
  while (padding.size() < (size_t{1} << 20)) padding += "# padding that makes the file large\n";
  const fs::path big = write_file("big.txt", preset_text("Big", 70, padding));
  std::vector<fs::path> paths;
  for (int i = 0; i < 1000; ++i) {
    paths.push_back(root / fmt::format("big {}.preset", i));
    fs::create_symlink(big, paths.back());
  }
  const TickWork work = drop(paths);
  EXPECT_EQ(work.loads, 1u) << "one file per tick";
  // The first 100 are taken, and of those the 1 MiB files that fit in 32 MiB are read.
  const size_t read = DROP_BYTE_LIMIT / fs::file_size(big);
  EXPECT_EQ(loads(), read);
  EXPECT_EQ(state->preset().notice(),
            fmt::format("Imported \u201cBig\u201d ({} more files left out: one drop takes at most 100 files and 32 MiB)",
                        1000 - read));
  EXPECT_EQ(state->model().value(0), 70.0f);
}

TEST_F(DropImports, ALargeLibraryIsWrittenASliceEachTick) {
  constexpr size_t COUNT = 10'000;
  const fs::path bank = write_file("all.presetbank", library_text(COUNT));
  // Three lines naming the one library bring it in once.
  const TickWork work = drop({bank, bank, bank});
  EXPECT_EQ(state->preset().notice(), fmt::format("Imported {} presets", COUNT));
  EXPECT_EQ(store->preset_count(), COUNT);
  EXPECT_LE(work.writes, DROP_PRESETS_PER_TICK);
  EXPECT_GE(work.ticks, COUNT / DROP_PRESETS_PER_TICK);
  EXPECT_EQ(loads(), 0u);
}

TEST_F(DropImports, FilesDroppedDuringADropJoinItAndTheEditorMayCloseMidway) {
  const fs::path bank = write_file("set.presetbank", library_text(500));
  const fs::path bright = write_file("bright.preset", preset_text("Bright", 90));
  ASSERT_TRUE(import_drop(*state, core::DropPayload{core::DropPayload::Files{{bank.string()}}}));
  state->advance_drop();
  ASSERT_TRUE(import_drop(*state, core::DropPayload{core::DropPayload::Files{{bright.string()}}}));
  ASSERT_TRUE(test_support::finish_drop(*state));
  EXPECT_EQ(state->preset().notice(), "Imported \u201cBright\u201d");
  EXPECT_EQ(store->preset_count(), 500u);

  // Closing with a drop half done stops its reader and writes nothing more.
  std::vector<fs::path> many(50, bank);
  for (int i = 0; i < 50; ++i) many[i] = write_file(fmt::format("b{}.presetbank", i), library_text(100));
  std::vector<std::string> files;
  for (const fs::path& path : many) files.push_back(path.string());
  ASSERT_TRUE(import_drop(*state, core::DropPayload{core::DropPayload::Files{files}}));
  state->advance_drop();
  state.reset();
}

// The reader and the ticks meet only under the drop's lock; run under ThreadSanitizer this
// shows it. Each round drops while the reader may be anywhere, and ends the editor after a
// different number of ticks, or runs the drop to its end.
TEST_F(DropImports, TheReaderAndTheTicksRaceCleanly) {
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) {
    files.push_back(write_file(fmt::format("p{}.preset", i), preset_text(fmt::format("P{}", i), 10.0f * i)).string());
  }
  files.push_back(write_file("set.presetbank", library_text(100)).string());
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    fresh_state();
    ASSERT_TRUE(import_drop(*state, core::DropPayload{core::DropPayload::Files{{files.begin(), files.begin() + 3}}}));
    for (int tick = 0; tick < round % 5; ++tick) state->advance_drop();
    // Joins the drop in progress, or starts a reader again when the first has just ended.
    ASSERT_TRUE(import_drop(*state, core::DropPayload{core::DropPayload::Files{{files.begin() + 3, files.end()}}}));
    for (int tick = 0; tick < round % 11; ++tick) state->advance_drop();
    if (round % 2 == 0) continue;
    ASSERT_TRUE(test_support::finish_drop(*state));
    EXPECT_EQ(state->preset().notice(), "Imported 100 presets");
    EXPECT_EQ(store->preset_count(), 100u);
    EXPECT_EQ(loads(), 6u);
  }
}

}  // namespace drop_import_test
}  // namespace orvane::editor
