#pragma once
// A fresh preset root per test on real temporary directories, and the helpers that show
// what an operation left on the disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "native/dir_store.h"

namespace orvane {

inline void PrintTo(const presets::Folder& folder, std::ostream* out) {
  *out << (folder.name ? *folder.name : "(root)") << ": "
       << ::testing::PrintToString(folder.presets);
}

namespace native::test {

namespace fs = std::filesystem;

inline std::string outcome(const presets::StoreResult& result) { return result ? "ok" : result.error(); }

inline std::string outcome(const presets::WriteResult& result) {
  if (!result) return result.error();
  return *result == presets::Written::stored ? "ok" : "name taken";
}

// `name` with the random part of a temporary file's name spelled "*", so listings compare.
inline std::string without_random_part(const std::string& name) {
  static const std::regex TEMPORARY(R"(\.preset\.[a-z0-9]{8}\.tmp$)");
  return std::regex_replace(name, TEMPORARY, ".preset.*.tmp");
}

inline void put(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every entry under `dir`, relative and sorted, to show exactly what an operation left.
inline std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back(without_random_part(fs::relative(it->path(), dir).string()));
  }
  std::ranges::sort(entries);
  return entries;
}

inline presets::PresetPath at(std::optional<std::string> folder, std::string name) {
  return presets::PresetPath(std::move(folder), std::move(name));
}

// A fresh directory per test with the preset root (not yet created) and a place beside
// it that no operation may ever touch.
class DirStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dir_store_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base = pattern;
    root = base / "data" / "Ostrel" / "presets";
    outside = base / "outside";
    put(outside / "Secret.preset", "secret");
  }
  void TearDown() override { fs::remove_all(base); }

  std::string canonical_root() const { return fs::canonical(root).string(); }

  fs::path base;
  fs::path root;
  fs::path outside;
  DirStore store{fs::path()};

  void SetUpStore() { store = DirStore(root); }
};

}  // namespace native::test
}  // namespace orvane
