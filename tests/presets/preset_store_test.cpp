#include "presets/preset_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "presets/preset_io.h"
#include "support/memory_store.h"

namespace orvane::presets {
namespace preset_store_test {

using namespace std::string_literals;

// Begins with a space because the quoted name is put straight before it to form the whole message.
const std::string BAD_PRESET = " can't be a preset name (no / \\ : or leading dot)";
const std::string BAD_FOLDER = " can't be a folder name (no / \\ : or leading dot)";

// Takes a view, which carries its length, so a name holding a NUL byte is quoted whole.
std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The outcome as one comparable text: the value, or "error: " and the message.
template <typename T>
std::string outcome(const std::expected<T, std::string>& result) {
  return result ? *result : "error: " + result.error();
}

struct NameCase {
  std::string input;
  std::string expected;
};

TEST(PresetNames, PresetNameRules) {
  // Trimming comes before the checks, so " .pad" is reported as ".pad" and three spaces count as
  // an empty name. A dot is refused at the start but not inside or at the end. Control characters
  // fail, U+0085 and U+009F included, and so does a byte that is not valid UTF-8. The s suffix
  // keeps the NUL inside "a\0b"; a plain literal would stop at "a".
  const std::vector<NameCase> cases = {
      {"  Warm Pad  ", "Warm Pad"},
      {"\u3000Pad\u00A0\n", "Pad"},
      {"a.b", "a.b"},
      {"Pad.", "Pad."},
      {"Ünïcödé ☃", "Ünïcödé ☃"},
      {"   ", "error: a preset needs a name"},
      {"", "error: a preset needs a name"},
      {".pad", "error: " + in_quotes(".pad") + BAD_PRESET},
      {" .pad", "error: " + in_quotes(".pad") + BAD_PRESET},
      {".", "error: " + in_quotes(".") + BAD_PRESET},
      {"..", "error: " + in_quotes("..") + BAD_PRESET},
      {"a/b", "error: " + in_quotes("a/b") + BAD_PRESET},
      {"../../etc/passwd", "error: " + in_quotes("../../etc/passwd") + BAD_PRESET},
      {"a:b", "error: " + in_quotes("a:b") + BAD_PRESET},
      {"a\\b", "error: " + in_quotes("a\\b") + BAD_PRESET},
      {"a\tb", "error: " + in_quotes("a\tb") + BAD_PRESET},
      {"a\x01", "error: " + in_quotes("a\x01") + BAD_PRESET},
      {"a\x7F", "error: " + in_quotes("a\x7F") + BAD_PRESET},
      {"a\u0085b", "error: " + in_quotes("a\u0085b") + BAD_PRESET},
      {"a\u009Fb", "error: " + in_quotes("a\u009Fb") + BAD_PRESET},
      {"a\0b"s, "error: " + in_quotes("a\0b"s) + BAD_PRESET},
      {"bad\xFF", "error: " + in_quotes("bad\xFF") + BAD_PRESET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(outcome(valid_name(c.input)), c.expected);
  }
}

TEST(PresetNames, FolderNameRules) {
  const std::string ROOT = " is the root's name; choose another";
  // The root's name is reserved whatever its letter case, and is compared whole after trimming:
  // "Uncategorise" and "Uncategorised 2" both pass.
  const std::vector<NameCase> cases = {
      {"  Bass ", "Bass"},
      {"Uncategorised 2", "Uncategorised 2"},
      {"Uncategorise", "Uncategorise"},
      {"", "error: a folder needs a name"},
      {"UNCATEGORISED", "error: " + in_quotes("UNCATEGORISED") + ROOT},
      {" Uncategorised ", "error: " + in_quotes("Uncategorised") + ROOT},
      {"..", "error: " + in_quotes("..") + BAD_FOLDER},
      {"a/b", "error: " + in_quotes("a/b") + BAD_FOLDER},
      // The folder is named as typed, even where it holds the word the message swaps.
      {"my presets/x", "error: " + in_quotes("my presets/x") + BAD_FOLDER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(outcome(valid_folder_name(c.input)), c.expected);
  }
}

TEST(PresetNames, PathChecksTheFolderFirstAndTrimsBoth) {
  EXPECT_EQ(valid_path(PresetPath(" Bass ", " Deep ")), PresetPath("Bass", "Deep"));
  // A missing folder means the root and skips the folder check, unlike the empty folder name
  // below, which is an error.
  EXPECT_EQ(valid_path(PresetPath(std::nullopt, "Deep ")), PresetPath(std::nullopt, "Deep"));
  // Both parts are wrong here, so getting the folder's message shows that the folder is checked
  // first.
  EXPECT_EQ(valid_path(PresetPath("a/b", "")).error(), in_quotes("a/b") + BAD_FOLDER);
  EXPECT_EQ(valid_path(PresetPath("uncategorised", "x")).error(),
            "\"uncategorised\" is the root's name; choose another");
  EXPECT_EQ(valid_path(PresetPath("Bass", "..")).error(), in_quotes("..") + BAD_PRESET);
  EXPECT_EQ(valid_path(PresetPath("", "x")).error(), "a folder needs a name");
}

TEST(PresetNames, TextualForm) {
  EXPECT_EQ(PresetPath("Bass", "Deep").to_string(), "Bass/Deep");
  EXPECT_EQ(PresetPath(std::nullopt, "Deep").to_string(), "Deep");
}

TEST(PresetNames, SortOrder) {
  // Names compare without regard to case, and names equal that way put the capital first: "b", "B"
  // becomes "B", "b". Beyond ASCII the order follows code points rather than a language's
  // alphabet, so "É" comes after "f".
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"b", "B", "a", "C"}, {"a", "B", "b", "C"}},
      {{"ab", "a", "A"}, {"A", "a", "ab"}},
      {{"É", "f", "e", "é"}, {"e", "f", "É", "é"}},
      // Full mapping: capital I with dot above lowers to two characters, "i" and U+0307,
      // which sort after "ia"; a simple mapping would put it first.
      {{"\u0130", "ia"}, {"ia", "\u0130"}},
      {{"Ω", "ω", "z"}, {"z", "Ω", "ω"}},
      {{}, {}},
  };
  // Each row is copied, not referenced, because sort_names sorts its argument in place.
  for (auto [input, expected] : cases) {
    SCOPED_TRACE(::testing::PrintToString(input));
    sort_names(input);
    EXPECT_EQ(input, expected);
  }
}

TEST(PresetNames, ImportFiles) {
  // The whole extension has to match, in either case and at the end of the name; the bare word
  // "preset" has no dot and fails.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Bass.PRESET", true},       {"all.presetbank", true},  {"x.PresetBank", true},
      {"/tmp/a b/c.preset", true}, {"x.preset.txt", false},   {"preset", false},
      {"x.presets", false},        {"", false},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(is_import_file(name), expected);
  }
}

using test_support::MemoryStore;

TEST(PresetStoreProvided, CreateFolderTakesTheFirstFreeName) {
  // The plain name is tried first, then numbers from 2 up, ignoring case. With "New Folder" and
  // "new folder 2" taken the result is "New Folder 3", while "New Folder 2" alone leaves the plain
  // name free.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "New Folder"},
      {{"New Folder", "new folder 2"}, "New Folder 3"},
      {{"NEW FOLDER"}, "New Folder 2"},
      {{"New Folder 2"}, "New Folder"},
      {{"New Folder", "New Folder 2", "New Folder 3", "Bass"}, "New Folder 4"},
  };
  for (const auto& [folders, expected] : cases) {
    SCOPED_TRACE(expected);
    MemoryStore store(folders);
    EXPECT_EQ(outcome(store.create_folder()), expected);
    // The store lists folders in name order, so the new one is looked up, not taken last.
    const auto tree = store.tree();
    EXPECT_TRUE(std::ranges::any_of(tree, [&](const Folder& folder) { return folder.name == expected; }));
  }
}

TEST(PresetStoreProvided, CreateFolderPassesOnTheStoresMessage) {
  MemoryStore store;
  store.refuse_folders = true;
  EXPECT_EQ(outcome(store.create_folder()), "error: disk full");
}

TEST(PresetStoreProvided, ExistsAndProblem) {
  MemoryStore store;
  ASSERT_TRUE(store.write(PresetPath("Bass", "Deep"), "text"));
  EXPECT_TRUE(store.exists(PresetPath("Bass", "Deep")));
  // The folder is part of a preset's identity, so "Deep" inside Bass is not found at the root.
  EXPECT_FALSE(store.exists(PresetPath(std::nullopt, "Deep")));
  EXPECT_EQ(store.problem(), std::nullopt);
}

TEST(SharedStoreTest, CopiesShareOneStoreThatDiesWithTheLastHandle) {
  bool destroyed = false;
  {
    // The store sets the flag when it is destroyed. The outer block ends this last handle before
    // the final check reads the flag.
    SharedStore first(std::make_unique<MemoryStore>(std::vector<std::string>{}, &destroyed));
    {
      SharedStore second = first;
      SharedStore third = std::move(second);
      // The count is 3 and not 2 because moving from second leaves it holding its share.
      EXPECT_EQ(first.use_count(), 3);
      ASSERT_TRUE(third.write(PresetPath(std::nullopt, "Pad"), "abc"));
      EXPECT_EQ(outcome(third.create_folder()), "New Folder");
    }
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(first.read(PresetPath(std::nullopt, "Pad")), "abc");
    EXPECT_TRUE(first.exists(PresetPath(std::nullopt, "Pad")));
    // The root counts as a folder in the tree, so this is the root and "New Folder".
    EXPECT_EQ(first.tree().size(), 2u);
  }
  EXPECT_TRUE(destroyed);
}

// A store that calls back into the handle it is shared through while it works.
class ReentrantStore : public MemoryStore {
 public:
  std::vector<Folder> tree() const override {
    // Reached through the handle, this is a read inside a read, which the test below expects to
    // work.
    if (handle) (void)handle->read(PresetPath(std::nullopt, "x"));
    return MemoryStore::tree();
  }
  StoreResult write(const PresetPath& path, std::string_view text) override {
    // Asks for the tree while a change is still under way, the nesting that has to stop the
    // program.
    if (handle) (void)handle->tree();
    return MemoryStore::write(path, text);
  }
  // Not owned. While it is null the store behaves as a plain MemoryStore.
  SharedStore* handle = nullptr;
};

TEST(SharedStoreTest, ReadsMayNestButAChangeInsideAnotherCallStops) {
  auto store = std::make_unique<ReentrantStore>();
  // Taken before the pointer is moved away; it stays valid for as long as shared keeps the store
  // alive.
  ReentrantStore* inner = store.get();
  SharedStore shared(std::move(store));
  inner->handle = &shared;
  EXPECT_EQ(shared.tree().size(), 1u);
  // The statement runs in a child process, so this one survives the abort, and the text is matched
  // against what the child prints to stderr.
  EXPECT_DEATH((void)shared.write(PresetPath(std::nullopt, "x"), "t"), "SharedStore");
}

TEST(PresetIoProvided, DefaultsDeclineDropsAndSharing) {
  // Overrides just these three members, so the calls below reach PresetIo's own versions of the
  // rest.
  struct NoDialogs : PresetIo {
    void export_(std::string_view, std::string_view) override {}
    void import_() override {}
    std::optional<IoEvent> take_event() override { return std::nullopt; }
  } io;
  EXPECT_FALSE(io.import_dropped(core::DropPayload::Items{{1, 2}}));
  EXPECT_FALSE(io.can_share());
  EXPECT_EQ(io.share("text").error(), "sharing isn't available here");
}

}  // namespace preset_store_test
}  // namespace orvane::presets
