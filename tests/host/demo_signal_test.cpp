// The demo signal replaces an existing file only with a complete one.

#include "host/demo_signal.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/test_files.h"

namespace demo_signal_test {

namespace fs = std::filesystem;

using orvane::host::testing::contents;

// The tests write into a directory named by process id and removed afterwards, so counting its
// entries shows whether write_demo_signal left anything beside demo.wav. One test reads the result
// back through libsndfile, the other makes the write fail and checks that the earlier contents
// survive.
class DemoSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ostrel-demo-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(DemoSignalTest, WritesFourSecondsOfStereo) {
  const fs::path path = dir / "demo.wav";
  ASSERT_TRUE(orvane::host::write_demo_signal(path));
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  sf_close(f);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.frames, 4 * 48000);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DemoSignalTest, AFullDiskKeepsTheOldFile) {
  const fs::path path = dir / "demo.wav";
  std::ofstream(path) << "an older take";
  {
    // Four seconds at 48000 Hz in stereo is 384000 samples, so even one byte each would pass this
    // 65536-byte limit. The inner scope ends the limit's lifetime before the checks below.
    orvane::host::testing::FileSizeLimit full(64 * 1024);
    const auto done = orvane::host::write_demo_signal(path);
    ASSERT_FALSE(done);
    EXPECT_TRUE(done.error().starts_with("cannot write " + path.string())) << done.error();
  }
  EXPECT_TRUE(contents(path) == "an older take") << "the old file was replaced";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

}  // namespace demo_signal_test
