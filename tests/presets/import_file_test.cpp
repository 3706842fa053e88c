#include "presets/import_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "base/unique_fd.h"

namespace orvane::presets {
namespace import_file_test {

namespace fs = std::filesystem;

class ImportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("ostrel-import-file-" + std::to_string(getpid()));
    // Clears what an interrupted run with the same process id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A file of `size` zero bytes that takes no disk space.
  fs::path sparse(const std::string& name, size_t size) {
    const fs::path path = dir / name;
    base::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    EXPECT_TRUE(fd);
    // Extending an empty file with ftruncate makes the added range read as zeros.
    EXPECT_EQ(::ftruncate(fd.get(), static_cast<off_t>(size)), 0);
    return path;
  }

  fs::path dir;
};

TEST_F(ImportFile, ReadsRegularFilesUpToTheLimit) {
  std::ofstream(dir / "a.preset", std::ios::binary) << "name = A\n";
  std::ofstream(dir / "empty.preset", std::ios::binary);
  // The byte E9 opens a three-byte sequence in UTF-8, so the newline after it makes the text
  // invalid.
  std::ofstream(dir / "latin1.preset", std::ios::binary) << "name = caf\xe9\n";
  fs::create_symlink(dir / "a.preset", dir / "link.preset");
  struct Row {
    fs::path path;
    std::optional<std::string> text;  // the text read, or nothing when refused with `error`
    std::string error;
  };
  // The limit is inclusive: exactly `IMPORT_FILE_LIMIT` bytes are read, one more is refused. Zero
  // bytes are valid UTF-8, so the file at the limit passes the encoding check as well.
  const Row rows[] = {
      {dir / "a.preset", "name = A\n", ""},
      {dir / "link.preset", "name = A\n", ""},
      {dir / "empty.preset", "", ""},
      {dir / "latin1.preset", std::nullopt, "the file is not UTF-8 text"},
      {sparse("at-limit.preset", IMPORT_FILE_LIMIT), std::string(IMPORT_FILE_LIMIT, '\0'), ""},
      {sparse("over-limit.preset", IMPORT_FILE_LIMIT + 1), std::nullopt, "it is larger than 16 MiB"},
      {dir, std::nullopt, "Is a directory (os error 21)"},
      {"/dev/null", std::nullopt, "it isn't a regular file"},
      {dir / "gone.preset", std::nullopt, "No such file or directory (os error 2)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.string());
    const auto text = read_import_file(row.path.string());
    ASSERT_EQ(text.has_value(), row.text.has_value()) << (text ? "" : text.error());
    if (text) {
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing 16 MiB of text.
      EXPECT_TRUE(*text == *row.text);
    } else {
      EXPECT_EQ(text.error(), row.error);
    }
  }
}

}  // namespace import_file_test
}  // namespace orvane::presets
