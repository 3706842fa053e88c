#pragma once
// A fresh preset root per test on real temporary directories, and the helpers that show
// what an operation left on the disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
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
  return *result == presets::Written::Stored ? "ok" : "name taken";
}

// `name` with the random part of a temporary file's name spelled "*", so listings compare.
inline std::string without_random_part(const std::string& name) {
  // ".preset." + 8 lower-case letters or digits + ".tmp" at the end.
  constexpr size_t RANDOM = 8;
  const std::string_view tail = ".tmp";
  const std::string_view head = ".preset.";
  if (name.size() < head.size() + RANDOM + tail.size() || !name.ends_with(tail)) return name;
  const size_t random_at = name.size() - tail.size() - RANDOM;
  if (name.compare(random_at - head.size(), head.size(), head) != 0) return name;
  for (size_t i = random_at; i < random_at + RANDOM; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return name;
  }
  return name.substr(0, random_at) + "*" + std::string(tail);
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
