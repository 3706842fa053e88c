// The editor state's preset operations on a real preset directory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

#include <fstream>

#include "base/unique_fd.h"
#include "bridge/native.h"
#include "editor/editor_state.h"
#include "native/dir_store.h"
#include "presets/import_file.h"
#include "support/finish_drop.h"

namespace orvane::editor {
namespace editor_presets_test {

namespace fs = std::filesystem;
using model::ParamKind;
using model::ParamSpec;

constexpr std::string_view MODES[] = {"A", "B", "C"};
// The tests address parameters by position, preset files by id: value(0) is Amount, which a file
// stores as p1.
constexpr ParamSpec TABLE[] = {
    {.taper = model::Taper::skew(20.0f), .name = "Amount", .unit = "%", .min = 0, .max = 100, .default_value = 50, .id = 1},
    {.kind = ParamKind::stepped(MODES), .name = "Mode", .min = 0, .max = 2, .default_value = 0, .id = 2},
    {.kind = ParamKind::toggle(), .name = "Flip", .min = 0, .max = 1, .default_value = 0, .id = 3},
};
constexpr core::Layout NO_CONTROLS{{}, {}, {100.0f, 50.0f}};

// Gives a value for Amount only. The product and version match the app version that the fixture
// sets.
std::string preset_text(std::string_view name, float amount) {
  return fmt::format("# orvane preset\nformat = 1\nname = {}\nproduct = Test\nversion = 1.0.0\np1 = {}\n", name, amount);
}

class EditorPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("ostrel-presets-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const float defaults[] = {50, 0, 0};
    auto ends = bridge::bridge_with_frame(defaults, 1024, 0);
    state = std::make_unique<EditorState>(NO_CONTROLS, TABLE, std::vector<std::unique_ptr<binding::Binding>>{},
                                          std::make_unique<bridge::UiLink>(std::move(ends.ui)));
    state->preset().set_app_version(model::AppVersion{"Test", "1.0.0"});
  }
  void TearDown() override { fs::remove_all(root); }
  void attach_store() { state->preset().attach_store(std::make_unique<native::DirStore>(root / "presets"), {}); }
  void put(const std::string& relative, float amount) {
    const fs::path file = root / "presets" / (relative + ".preset");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << preset_text(file.stem().string(), amount);
  }
  fs::path write_file(const std::string& name, std::string_view contents) {
    std::ofstream(root / name, std::ios::binary) << contents;
    return root / name;
  }

  // Drops `paths` and runs the ticks until the drop is done; whether it was taken.
  bool drop(const std::vector<fs::path>& paths) {
    std::vector<std::string> files;
    for (const fs::path& path : paths) files.push_back(path.string());
    const bool taken = import_drop(*state, core::DropPayload{core::DropPayload::Files{std::move(files)}});
    EXPECT_TRUE(test_support::finish_drop(*state));
    return taken;
  }

  fs::path root;
  std::unique_ptr<EditorState> state;
};

TEST_F(EditorPresets, LoadIsOneUndoStepAndLeavesThePresetUnmodified) {
  state->load_preset(*model::Preset::parse(preset_text("Warm", 80)));
  EXPECT_EQ(state->model().value(0), 80.0f);
  EXPECT_EQ(state->preset().name(), "Warm");
  EXPECT_FALSE(state->preset().modified());
  EXPECT_TRUE(state->undo());
  EXPECT_EQ(state->model().value(0), 50.0f);
  EXPECT_FALSE(state->undo()) << "the whole load was one step";
}

TEST_F(EditorPresets, SteppingWrapsAndFollowsThePlace) {
  attach_store();
  EXPECT_EQ(state->step_preset(true), "No presets yet");
  put("Lead", 10);
  put("Pad", 20);
  put("Synth/Lead", 30);
  put("Synth/Zap", 40);
  // Tree order: root presets, then folders.
  const std::vector<float> forward = {10, 20, 30, 40, 10};
  for (float expected : forward) {
    ASSERT_EQ(state->step_preset(true), std::nullopt);
    EXPECT_EQ(state->model().value(0), expected);
  }
  // From Synth/Lead (not the root Lead) forward goes to Synth/Zap.
  state->step_preset(false);
  state->step_preset(false);
  ASSERT_EQ(state->preset().name(), "Lead");
  ASSERT_EQ(state->preset().place(), PresetPlace(UserPlace{"Synth"}));
  state->step_preset(true);
  EXPECT_EQ(state->preset().name(), "Zap");
  // Backward from the first wraps to the last; without a current preset backward is the last.
  state->init_preset();
  state->step_preset(false);
  EXPECT_EQ(state->preset().name(), "Zap");

}

// A store whose listing still names a preset that has been deleted behind its back.
class GhostStore final : public presets::PresetStore {
 public:
  explicit GhostStore(fs::path root) : disk_(std::move(root)) {}
  // Puts "Ghost" ahead of the presets in the first entry, which must exist. As read goes to the
  // disk, where there is no such file, the name is listed but can't be loaded.
  std::vector<presets::Folder> tree() const override {
    auto folders = disk_.tree();
    folders.front().presets.insert(folders.front().presets.begin(), "Ghost");
    return folders;
  }
  std::optional<std::string> read(const presets::PresetPath& path) const override { return disk_.read(path); }
  presets::StoreResult write(const presets::PresetPath& path, std::string_view text) override { return disk_.write(path, text); }
  presets::StoreResult remove(const presets::PresetPath& path) override { return disk_.remove(path); }
  presets::StoreResult add_folder(std::string_view name) override { return disk_.add_folder(name); }
  presets::StoreResult rename_folder(std::string_view a, std::string_view b) override { return disk_.rename_folder(a, b); }
  presets::StoreResult remove_folder(std::string_view name) override { return disk_.remove_folder(name); }
  presets::StoreResult rename(const presets::PresetPath& path, std::string_view name) override { return disk_.rename(path, name); }
  presets::StoreResult move_to(const presets::PresetPath& path, const std::optional<std::string>& folder) override {
    return disk_.move_to(path, folder);
  }

 private:
  native::DirStore disk_;
};

TEST_F(EditorPresets, SteppingOntoADeletedPresetSaysSoAndKeepsTheValues) {
  put("Pad", 20);
  state->preset().attach_store(std::make_unique<GhostStore>(root / "presets"), {});
  ASSERT_EQ(state->step_preset(false), std::nullopt);  // the last: Pad
  const float before = state->model().value(0);
  EXPECT_EQ(state->step_preset(true), "\u201cGhost\u201d has gone");
  EXPECT_EQ(state->model().value(0), before);
  EXPECT_EQ(state->preset().name(), "Pad");
}

TEST_F(EditorPresets, RandomDrawsRespectKindsAndNameTheirSeed) {
  struct Row {
    orvane::editor::Seed seed;
    const char* comment;
  } rows[] = {{12345, "Random, seed 00C1S"}, {0, "Random, seed 00000"}, {(1u << 25) - 1, "Random, seed ZZZZZ"}};
  for (const auto& row : rows) {
    state->randomise_preset_seeded(row.seed);
    EXPECT_EQ(state->preset().comment(), row.comment);
    EXPECT_EQ(state->preset().name(), "Random");
    EXPECT_FALSE(state->preset().place());
    const float mode = state->model().value(1), flip = state->model().value(2);
    EXPECT_TRUE(mode == 0 || mode == 1 || mode == 2);
    EXPECT_TRUE(flip == 0 || flip == 1);
  }
  // The generator moves on every draw and is reproducible from the same state; stirring in
  // the state's difference from 99 sets it to 99.
  state->preset().mix_seed(state->preset().seed_state() ^ 99);
  state->randomise_preset();
  const uint64_t after = state->preset().seed_state();
  const float first = state->model().value(0);
  EXPECT_NE(after, 99u);
  state->preset().mix_seed(state->preset().seed_state() ^ 99);
  state->randomise_preset();
  EXPECT_EQ(state->model().value(0), first);
}

TEST_F(EditorPresets, WriteAndSaveInPlace) {
  EXPECT_EQ(state->preset().write_user_preset("Pad", std::nullopt, state->model()), std::unexpected<std::string>("no presets"));
  attach_store();
  state->init_preset();
  EXPECT_FALSE(state->preset().save_preset_in_place(state->model())) << "Init has nowhere to be saved";
  ASSERT_TRUE(state->preset().write_user_preset("Pad", std::nullopt, state->model()));
  EXPECT_EQ(state->preset().place(), PresetPlace(UserPlace{}));
  EXPECT_FALSE(state->preset().modified());
  state->model().edit(model::EditOrigin::Editor).set(0, 75.0f);
  state->flush_engine();
  EXPECT_TRUE(state->preset().modified());
  ASSERT_TRUE(state->preset().save_preset_in_place(state->model()).value());
  const auto text = native::DirStore(root / "presets").read(presets::PresetPath(std::nullopt, "Pad"));
  ASSERT_TRUE(text);
  EXPECT_EQ(model::Preset::parse(*text)->values_for(TABLE)[0], 75.0f);
}

TEST_F(EditorPresets, DropsImportPresetsAndLibraries) {
  const auto a = write_file("a.txt", preset_text("Nope", 1));
  const auto b = write_file("b.PRESET", preset_text("Bright", 90));
  EXPECT_FALSE(drop({a}));
  EXPECT_TRUE(drop({a, b}));
  EXPECT_EQ(state->preset().name(), "Bright");
  EXPECT_EQ(state->preset().notice(), "Imported \u201cBright\u201d");

  const auto bank = write_file("set.presetbank",
                               "# orvane preset library\nlibrary = 1\nproduct = Test\nversion = 1.0.0\n\n"
                               "[Bass/]\n\n[Bass/Deep]\n" + preset_text("Deep", 5) + "\n[Top]\n" + preset_text("Top", 6));
  EXPECT_TRUE(drop({bank}));
  EXPECT_EQ(state->preset().notice(), "Couldn't import: this editor keeps no user presets");
  attach_store();
  put("Top", 1);
  EXPECT_TRUE(drop({bank}));
  ASSERT_TRUE(state->preset().notice());
  EXPECT_TRUE(state->preset().notice()->starts_with("Imported 2 presets")) << *state->preset().notice();
  EXPECT_TRUE(fs::exists(root / "presets" / "Bass" / "Deep.preset"));
  EXPECT_TRUE(fs::exists(root / "presets" / "Top 2.preset")) << "a clash is renamed, never overwritten";

  const float before = state->model().value(0);
  for (const fs::path& path : {write_file("bad.preset", "\xff\xfe not text"), root / "missing.preset"}) {
    EXPECT_TRUE(drop({path}));
    ASSERT_TRUE(state->preset().notice());
    EXPECT_TRUE(state->preset().notice()->starts_with("Couldn't import: ")) << *state->preset().notice();
    EXPECT_EQ(state->model().value(0), before);
  }
}

// A drop must not block the editor's thread, and its reader must finish. One still
// running after a few seconds has failed; if it is stuck opening the pipe `fifo`, a writer
// releases it so that the test reports the failure instead of hanging.
bool drop_without_blocking(EditorState& state, const fs::path& path, const fs::path& fifo) {
  const bool taken = import_drop(state, core::DropPayload{core::DropPayload::Files{{path.string()}}});
  if (!test_support::finish_drop(state, std::chrono::seconds(5))) {
    ADD_FAILURE() << "the drop of " << path << " did not finish";
    base::UniqueFd writer(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    test_support::finish_drop(state);
  }
  return taken;
}

TEST_F(EditorPresets, DroppedFilesThatAreNoPresetFilesAreRefusedAtOnce) {
  attach_store();
  // A pipe, a link to an endless device, a sparse file just over the limit and a directory,
  // each named like an import file; a link to a real preset file is fine.
  const fs::path fifo = root / "x.preset";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root / "zero.presetbank");
  const fs::path sparse = root / "huge.preset";
  {
    base::UniqueFd fd(::open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(fd);
    ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(presets::IMPORT_FILE_LIMIT) + 1), 0);
  }
  fs::create_directory(root / "d.preset");
  fs::create_symlink(write_file("real.txt", preset_text("Linked", 30)), root / "link.preset");

  const std::pair<fs::path, std::string> rows[] = {
      {fifo, "Couldn't import: it isn't a regular file"},
      {root / "zero.presetbank", "Couldn't import: it isn't a regular file"},
      {sparse, "Couldn't import: it is larger than 16 MiB"},
      {root / "d.preset", "Couldn't import: Is a directory (os error 21)"},
      {root / "missing.preset", "Couldn't import: No such file or directory (os error 2)"},
      {root / "link.preset", "Imported \u201cLinked\u201d"},
  };
  for (const auto& [path, notice] : rows) {
    SCOPED_TRACE(path.filename().string());
    state->init_preset();
    EXPECT_TRUE(drop_without_blocking(*state, path, fifo));
    EXPECT_EQ(state->preset().notice(), notice);
    const bool loaded = notice.starts_with("Imported");
    EXPECT_EQ(state->model().value(0), loaded ? 30.0f : 50.0f) << "a refused drop changes no value";
  }
  EXPECT_EQ(state->preset().store()->tree().front().presets.size(), 0u) << "nothing reached the store";
}

}  // namespace editor_presets_test
}  // namespace orvane::editor
