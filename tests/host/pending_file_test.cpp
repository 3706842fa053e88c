// Files that appear under their name only once complete, and leave nothing behind otherwise.

#include "host/pending_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/test_files.h"

namespace pending_file_test {

namespace fs = std::filesystem;
using orvane::host::PendingFile;
using orvane::host::testing::contents;

// Checks a writer that collects bytes in a temporary file and moves them to the final name on
// commit. Each test starts with a folder holding only an old take.wav, so a target replaced too
// early shows in its contents and a forgotten temporary shows in the folder listing. An object
// dropped without commit must remove its own temporary.
class PendingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ostrel-pending-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "take.wav") << "old";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::set<fs::path> files() const {
    std::set<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
    return names;
  }

  fs::path dir;
};

TEST_F(PendingFileTest, TheNameKeepsItsFileUntilCommit) {
  auto pending = PendingFile::create(dir / "take.wav");
  ASSERT_TRUE(pending) << pending.error();
  ASSERT_TRUE(pending->write("new", 3));
  EXPECT_EQ(contents(dir / "take.wav"), "old");
  // The old file and the temporary one.
  EXPECT_EQ(files().size(), 2u);
  ASSERT_TRUE(pending->commit());
  EXPECT_EQ(contents(dir / "take.wav"), "new");
  EXPECT_EQ(files(), std::set<fs::path>{"take.wav"});
}

TEST_F(PendingFileTest, AbandonedFilesLeaveNothingBehind) {
  {
    // Two writers for one target are open at once; with a shared temporary name they would spoil
    // each other's bytes.
    auto first = PendingFile::create(dir / "take.wav");
    auto second = PendingFile::create(dir / "take.wav");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->temp_path(), second->temp_path());
    EXPECT_EQ(fs::path(first->temp_path()).parent_path(), dir) << "beside the final name, for the rename";
    ASSERT_TRUE(first->write("half", 4));
  }
  EXPECT_EQ(files(), std::set<fs::path>{"take.wav"});
  EXPECT_EQ(contents(dir / "take.wav"), "old");
}

TEST_F(PendingFileTest, CommittedFilesGetTheUsualPermissions) {
  // The mask belongs to the whole process, so it is pinned only around create and restored before
  // an assertion can leave the test. With 022 the usual 0666 becomes 0644.
  const mode_t saved = umask(022);
  auto pending = PendingFile::create(dir / "fresh.wav");
  umask(saved);
  ASSERT_TRUE(pending) << pending.error();
  ASSERT_TRUE(pending->commit());
  struct stat st {};
  ASSERT_EQ(stat((dir / "fresh.wav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(PendingFileTest, AMissingFolderIsOneLine) {
  const auto pending = PendingFile::create(dir / "nowhere" / "take.wav");
  ASSERT_FALSE(pending);
  EXPECT_EQ(pending.error(), "cannot write " + (dir / "nowhere" / "take.wav").string() + ": No such file or directory");
}

}  // namespace pending_file_test
