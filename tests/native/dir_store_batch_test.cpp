// The preset directory's batch write against single writes on the same setting.

#include <dlfcn.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "native/dir_store.h"
#include "native/dir_store_fixture.h"

// Every call of the whole-file-system syncs, counted: the batch is meant to wait for its own
// files only, never for what other programs have written to the same disk.
namespace {
int whole_system_syncs = 0;
int file_syncs = 0;
template <typename Call>
Call next(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int syncfs(int fd) noexcept {
  ++whole_system_syncs;
  return next<int (*)(int)>("syncfs")(fd);
}
extern "C" void sync() noexcept {
  ++whole_system_syncs;
  next<void (*)()>("sync")();
}
extern "C" int fdatasync(int fd) noexcept {
  ++file_syncs;
  return next<int (*)(int)>("fdatasync")(fd);
}
extern "C" int fsync(int fd) noexcept {
  ++file_syncs;
  return next<int (*)(int)>("fsync")(fd);
}

namespace orvane::native {
namespace {

using namespace test;

// What a sequence of writes left behind under a root: every entry with its text (files) and
// every result, with the root's own path spelled "<root>" so that two roots compare.
struct Outcome {
  std::map<std::string, std::string> entries;
  std::vector<std::string> results;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << ::testing::PrintToString(outcome.entries) << " " << ::testing::PrintToString(outcome.results);
}

std::string relative_to(std::string text, const std::string& root) {
  for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at)) text.replace(at, root.size(), "<root>");
  return text;
}

class DirStoreBatch : public DirStoreTest {
 protected:
  // The same setting under each root: a preset to replace, a directory where a preset's
  // file would go, and a folder that is a link out of the root.
  fs::path prepared_root(const std::string& name) {
    const fs::path preset_root = base / name / "presets";
    put(preset_root / "Old.preset", "old");
    fs::create_directories(preset_root / "Blocked.preset");
    fs::create_directory_symlink(outside, preset_root / "Out");
    return preset_root;
  }
  template <typename Result>
  Outcome outcome_of(const fs::path& preset_root, const std::vector<Result>& results) {
    Outcome outcome;
    const std::string canonical = fs::canonical(preset_root).string();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(preset_root, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = without_random_part(fs::relative(it->path(), preset_root).string());
      outcome.entries[entry] = fs::is_regular_file(it->symlink_status()) ? contents(it->path()) : "";
    }
    for (const auto& result : results) {
      outcome.results.push_back(without_random_part(relative_to(test::outcome(result), canonical)));
    }
    return outcome;
  }
};

TEST_F(DirStoreBatch, LeavesWhatSingleWritesInTurnLeave) {
  const std::vector<presets::PresetWrite> writes = {
      {at(std::nullopt, "Init"), "a"},
      {at("Bass", "Deep"), "b"},           // a new folder
      {at(std::nullopt, " Old "), "c"},    // replaces, under the trimmed name
      {at(std::nullopt, "Init"), "d"},     // the same preset again: the later text stays
      {at(std::nullopt, ".hidden"), "e"},  // refused by the name rules
      {at("Out", "X"), "f"},               // a folder that leads out of the root
      {at(std::nullopt, "Blocked"), "g"},  // the rename fails; the text stays in its temporary file
      {at("Bass", "deep"), "h"},           // another spelling of a preset in the batch
      {at("Uncategorised", "Y"), "i"},     // the root's name
      {at("Bass", "Low"), "j"},
  };
  const fs::path one_by_one = prepared_root("single");
  DirStore single(one_by_one);
  std::vector<presets::StoreResult> single_results;
  for (const auto& write : writes) single_results.push_back(single.write(write.path, write.text));

  const fs::path batched = prepared_root("batch");
  DirStore batch(batched);
  const auto batch_results = batch.write_all(writes);

  const Outcome expected = outcome_of(one_by_one, single_results);
  EXPECT_EQ(outcome_of(batched, batch_results), expected);
  // What both did, spelled out once.
  EXPECT_EQ(expected.results[0], "ok");
  EXPECT_EQ(expected.results[4], "\".hidden\" can't be a preset name (no / \\ : or leading dot)");
  EXPECT_EQ(expected.results[6], "<root>/Blocked.preset: Is a directory (os error 21)");
  EXPECT_EQ(expected.entries.at("Init.preset"), "d");
  EXPECT_EQ(expected.entries.at("Old.preset"), "c");
  EXPECT_EQ(expected.entries.at(".Blocked.preset.*.tmp"), "g");
  EXPECT_EQ(listing(outside), std::vector<std::string>{"Secret.preset"});
}

TEST_F(DirStoreBatch, AnEmptyBatchTouchesNothing) {
  SetUpStore();
  EXPECT_TRUE(store.write_all({}).empty());
  EXPECT_FALSE(fs::exists(root));
}

TEST_F(DirStoreBatch, SyncsTheFilesItWroteNotTheFileSystem) {
  SetUpStore();
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) texts.push_back("text " + std::to_string(i));
  std::vector<presets::PresetWrite> writes;
  for (int i = 0; i < 300; ++i) {
    writes.push_back({at(i % 2 ? std::optional<std::string>("Bass") : std::nullopt, "P" + std::to_string(i)), texts[i]});
  }
  whole_system_syncs = 0;
  file_syncs = 0;
  const auto results = store.write_all(writes);
  EXPECT_EQ(whole_system_syncs, 0);
  // Each file once, and each of the two folders once per round of files.
  EXPECT_GE(file_syncs, 300 + 2);
  for (const auto& result : results) EXPECT_EQ(outcome(result), "ok");
  EXPECT_EQ(contents(root / "Bass/P299.preset"), "text 299");
}

TEST_F(DirStoreBatch, ALibraryOfManyFoldersStaysWithinAHostsDescriptors) {
  SetUpStore();
  constexpr int FOLDERS = 300;
  std::vector<std::string> names;
  for (int i = 0; i < FOLDERS; ++i) names.push_back("F" + std::to_string(i));
  std::vector<presets::PresetWrite> writes;
  for (const std::string& name : names) writes.push_back({at(name, "P"), "text"});
  // Room for a few hundred more descriptors than are open now, as a busy host might leave.
  size_t open_now = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++open_now;
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  const rlimit tight{.rlim_cur = open_now + 250, .rlim_max = saved.rlim_max};
  ::setrlimit(RLIMIT_NOFILE, &tight);
  const auto results = store.write_all(writes);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(outcome(results[i]), "ok");
  }
  EXPECT_EQ(contents(root / "F299/P.preset"), "text");
}

}  // namespace
}  // namespace orvane::native
