// Two instances of the on-disk store on one directory at the same moment, each in its own
// process as two plug-in hosts would be, started together and run many times: whatever
// order the system gives their steps, no preset either of them stored may be lost.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "native/dir_store.h"
#include "native/dir_store_fixture.h"
#include "presets/library.h"
#include "support/run_together.h"

namespace orvane::native {
namespace {

using namespace test;
using test_support::run_together;

constexpr int ROUNDS = 100;

// Every preset file's text under `root`, one level of folders deep.
std::multiset<std::string> texts_under(const fs::path& root) {
  std::multiset<std::string> texts;
  const DirStore store(root);
  for (const presets::Folder& folder : store.tree()) {
    for (const std::string& name : folder.presets) {
      texts.insert(store.read(presets::PresetPath(folder.name, name)).value_or("(unreadable)"));
    }
  }
  return texts;
}

// A library of `count` presets named P0, P1, ..., optionally in `folder`, whose texts tell
// which side wrote them.
presets::Library library_of(std::string_view side, int count, std::string_view folder = "") {
  std::string text = "# orvane preset library\nlibrary = 1\n";
  for (int i = 0; i < count; ++i) text += fmt::format("[{}P{}]\nname = {} {}\n", folder, i, side, i);
  return presets::parse_library(text).value();
}

std::multiset<std::string> texts_of(std::string_view side, int count) {
  std::multiset<std::string> texts;
  for (int i = 0; i < count; ++i) texts.insert(fmt::format("name = {} {}\n", side, i));
  return texts;
}

TEST_F(DirStoreTest, TwoImportsOfTheSameNamesAtOnceKeepEveryPreset) {
  constexpr int COUNT = 30;
  // Into the root, and into a folder that neither side finds at the start.
  for (const std::string_view folder : {"", "Bass/"}) {
    SCOPED_TRACE(folder);
    const presets::Library a = library_of("a", COUNT, folder);
    const presets::Library b = library_of("b", COUNT, folder);
    for (int round = 0; round < ROUNDS; ++round) {
      SCOPED_TRACE(round);
      fs::remove_all(root);
      fs::create_directories(root);
      const auto import = [&](const presets::Library& library) {
        return [&] {
          DirStore store(root);
          const presets::LibraryImport done = presets::import_library(store, library, std::nullopt);
          return fmt::format("{} {}", done.imported, done.skipped.size());
        };
      };
      const auto said = run_together({import(a), import(b)});
      EXPECT_EQ(said, (std::vector<std::string>{fmt::format("{} 0", COUNT), fmt::format("{} 0", COUNT)}));
      std::multiset<std::string> expected = texts_of("a", COUNT);
      expected.merge(texts_of("b", COUNT));
      ASSERT_EQ(texts_under(root), expected);
    }
  }
}

TEST_F(DirStoreTest, TwoRenamesToOneNameAtOnceLoseNothing) {
  for (int round = 0; round < ROUNDS * 2; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(root);
    put(root / "A.preset", "a");
    put(root / "B.preset", "b");
    const auto rename = [&](const char* from) {
      return [this, from] {
        DirStore store(root);
        return outcome(store.rename(at(std::nullopt, from), "C"));
      };
    };
    auto said = run_together({rename("A"), rename("B")});
    std::ranges::sort(said);
    EXPECT_EQ(said, (std::vector<std::string>{"a preset called \"C\" already exists", "ok"}));
    EXPECT_EQ(texts_under(root), (std::multiset<std::string>{"a", "b"}));
    EXPECT_TRUE(fs::exists(root / "C.preset"));
  }
}

TEST_F(DirStoreTest, AFolderSwappedForALinkDuringAnImportLeadsNowhere) {
  constexpr int COUNT = 60;
  const presets::Library library = library_of("a", COUNT, "Bass/");
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(root);
    fs::create_directories(root / "Bass");
    const auto import = [&] {
      DirStore store(root);
      const presets::LibraryImport done = presets::import_library(store, library, std::nullopt);
      return std::string("done");
    };
    // The folder goes away and a link out of the root takes its place, again and again.
    const auto swap = [&] {
      const fs::path real = root / "Bass";
      const fs::path aside = root / "Bass.aside";
      for (int i = 0; i < 200; ++i) {
        std::error_code ec;
        fs::rename(real, aside, ec);
        fs::create_directory_symlink(outside, real, ec);
        fs::remove(real, ec);
        fs::rename(aside, real, ec);
      }
      return std::string("swapped");
    };
    run_together({import, swap});
    ASSERT_EQ(listing(outside), std::vector<std::string>{"Secret.preset"});
  }
}

TEST_F(DirStoreTest, APresetSwappedForAPipeWhileItIsReadNeverBlocks) {
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(root);
    put(root / "Pad.preset", "pad");
    // Each read gives the text or nothing, whichever it meets; what matters is that it ends.
    const auto read = [&] {
      const DirStore store(root);
      for (int i = 0; i < 300; ++i) {
        if (const auto text = store.read(at(std::nullopt, "Pad")); text && *text != "pad") return std::string("half read");
      }
      return std::string("read");
    };
    // The preset and a pipe take turns at its name, each put there in one rename.
    const auto swap = [&] {
      for (int i = 0; i < 300; ++i) {
        ::mkfifo((root / ".pipe").c_str(), 0666);
        ::rename((root / ".pipe").c_str(), (root / "Pad.preset").c_str());
        put(root / ".file", "pad");
        ::rename((root / ".file").c_str(), (root / "Pad.preset").c_str());
      }
      return std::string("swapped");
    };
    const auto said = run_together({read, swap});
    ASSERT_EQ(said, (std::vector<std::string>{"read", "swapped"}));
    EXPECT_EQ(DirStore(root).read(at(std::nullopt, "Pad")), "pad");
  }
}

}  // namespace
}  // namespace orvane::native
