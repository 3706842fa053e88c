#include "presets/library.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "presets/names.h"
#include "support/memory_store.h"

namespace orvane::presets {
namespace {

using namespace std::string_literals;

using test_support::MemoryStore;

// The version that imported presets are checked against and that exports are stamped with. Tests
// that pass `std::nullopt` instead import without naming a version and export without the product
// and version lines.
const model::AppVersion APP{"Ostrel", "0.3.1"};

std::string library_of(std::string_view sections) { return "# orvane preset library\nlibrary = 1\n" + std::string(sections); }

// On a parse error this records a failure and returns an empty library, so the calling test goes
// on and its own checks fail too. The error is read only when the expectation fails.
Library parsed(std::string_view text) {
  auto library = parse_library(text);
  EXPECT_TRUE(library) << library.error();
  return library ? *library : Library{};
}

// The header must be the first line that isn't blank, and spaces around it don't matter. A
// byte-order mark is skipped at the very start of the text, not after a line break.
TEST(LibraryRead, RecognisesTheHeaderOnly) {
  const std::pair<const char*, bool> rows[] = {
      {"# orvane preset library", true},
      {"\n \r\n\t  # orvane preset library  \r\nlibrary = 1", true},
      {"# orvane preset library v2\n", false},
      {"# Orvane preset library\n", false},
      {"x\n# orvane preset library\n", false},
      {"", false},
      {" \n\n", false},
      {"\xEF\xBB\xBF# orvane preset library\r\nlibrary = 1", true},
      {"\n\xEF\xBB\xBF# orvane preset library\n", false},
  };
  for (const auto& [text, library] : rows) EXPECT_EQ(is_library(text), library) << text;
}

TEST(LibraryRead, ParsesHeadersSectionsAndBodies) {
  const Library library = parsed(
      "  # orvane preset library  \r\n"
      "library = +01   # comment\r\n"
      "product = A\n"
      "\n"
      "[Init]\n"
      "\n"
      "name = Init\n"
      "# not a comment\n"
      "  [Init]\n"
      "   \n"
      "\n"
      "[Bass/Deep]  \r\n"
      "name = Deep\n"
      "[Drafts/]\n"
      "product = X\n"
      "version = 1.2.3 # c\n"
      "[/]\n"
      "[]\n"
      "[a/b/c]\n"
      "[Empty]");
  // Header lines are still read after a folder section, and the later value wins: X replaces A.
  EXPECT_EQ(library.product, "X");
  EXPECT_EQ(library.version, "1.2.3");
  // A name that ends in a slash is a folder. The lines "[/]" and "[]" together leave one folder
  // with an empty name and no preset.
  EXPECT_EQ(library.folders, (std::vector<std::string>{"Drafts", ""}));
  ASSERT_EQ(library.presets.size(), 4u);
  EXPECT_EQ(library.presets[0].first, PresetPath(std::nullopt, "Init"));
  // The blank line after the section line and the one before the next section are dropped, while
  // the line of three spaces stays. The indented "[Init]" belongs to the body, because a section
  // must start in the first column.
  EXPECT_EQ(library.presets[0].second, "name = Init\n# not a comment\n  [Init]\n   \n");
  EXPECT_EQ(library.presets[1].first, PresetPath("Bass", "Deep"));
  EXPECT_EQ(library.presets[1].second, "name = Deep\n");
  // The path is split at its first slash, so the rest, "b/c", stays in the name. Reading accepts
  // it; the import is where such names are refused.
  EXPECT_EQ(library.presets[2].first, PresetPath("a", "b/c"));
  EXPECT_EQ(library.presets[3].first, PresetPath(std::nullopt, "Empty"));
  // A section that ends with the text still gets a body of one line break.
  EXPECT_EQ(library.presets[3].second, "\n");
}

TEST(LibraryRead, SkipsOneLeadingByteOrderMark) {
  // As a text editor on another system saves it: a byte-order mark and CR LF line ends.
  const Library library = parsed(
      "\xEF\xBB\xBF# orvane preset library\r\nlibrary = 1\r\nproduct = Ostrel\r\n\r\n[Bass/Deep]\r\nname = Deep\r\n");
  EXPECT_EQ(library.product, "Ostrel");
  ASSERT_EQ(library.presets.size(), 1u);
  EXPECT_EQ(library.presets[0].first, PresetPath("Bass", "Deep"));
  // The body comes out with plain line feeds, although the text has CR LF.
  EXPECT_EQ(library.presets[0].second, "name = Deep\n");

  // Only one mark is skipped; the second stays in the first line, which then no longer matches the
  // header.
  const auto twice = parse_library("\xEF\xBB\xBF\xEF\xBB\xBF# orvane preset library\nlibrary = 1\n");
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error(), "not a preset library (its first line isn't \"# orvane preset library\")");
}

TEST(LibraryRead, FailsOnTheFirstBadHeaderLine) {
  const auto version = [](int line, const char* value) {
    return fmt::format("line {}: preset library version \"{}\" is not supported (this build reads version 1)", line,
                       value);
  };
  const auto section = [](int line, const char* found) {
    return fmt::format("line {}: expected `library = 1` or a `[folder/name]` section, found \"{}\"", line, found);
  };
  // Line numbers count from 1 and include the header. The version is read as a whole number, so
  // "1.0" fails although "+01" is accepted elsewhere. A folder has no body, so "hello" after
  // "[Bass/]" is taken for a header line and refused. A missing `library` line has no position, so
  // its message carries no number.
  const std::pair<std::string, std::string> rows[] = {
      {"orvane\n", "not a preset library (its first line isn't \"# orvane preset library\")"},
      {"# orvane preset library\nlibrary = 1.0\n", version(2, "1.0")},
      {"# orvane preset library\nlibrary = 2\n", version(2, "2")},
      {"# orvane preset library\nlibrary = -1\n", version(2, "-1")},
      {"# orvane preset library\nlibrary =\n", version(2, "")},
      {"# orvane preset library\n[A]\nname = a\n", "no `library = ...` line"},
      {"# orvane preset library\nlibrary = 1\n[Bass/]\nhello\n", section(4, "hello")},
      {"# orvane preset library\nlibrary = 1\n  [Init]\n", section(3, "[Init]")},
      {"# orvane preset library\nLibrary = 1\n", section(2, "Library = 1")},
  };
  for (const auto& [text, message] : rows) {
    SCOPED_TRACE(text);
    const auto library = parse_library(text);
    ASSERT_FALSE(library);
    EXPECT_EQ(library.error(), message);
  }
}

TEST(LibraryImport, RenamesClashesCaseInsensitively) {
  MemoryStore store;
  ASSERT_TRUE(store.write(PresetPath(std::nullopt, "init"), "name = init\n"));
  ASSERT_TRUE(store.write(PresetPath(std::nullopt, "INIT 2"), "name = x\n"));
  // "Init" clashes with "init", and "Init 2" with "INIT 2", so it becomes "Init 3". "[ Init ]" is
  // trimmed and then gets 4. "a" clashes with the "A" imported just before it, so names added
  // during the import count as taken.
  const auto result = import_library(
      store, parsed(library_of("[Init]\nname = a\n[A]\nname = b\n[a]\nname = c\n[ Init ]\nname = d\n")), std::nullopt);
  EXPECT_EQ(result.imported, 4u);
  EXPECT_EQ(result.renames, 3u);
  // The presets already in the store keep their names and text; the incoming one gives way.
  EXPECT_EQ(store.contents(), (std::map<std::string, std::string>{{"init", "name = init\n"},
                                                                  {"INIT 2", "name = x\n"},
                                                                  {"Init 3", "name = a\n"},
                                                                  {"A", "name = b\n"},
                                                                  {"a 2", "name = c\n"},
                                                                  {"Init 4", "name = d\n"}}));
  EXPECT_EQ(result.summary(), "Imported 4 presets (3 renamed)");
}

TEST(LibraryImport, MergesFoldersAndSkipsWhatDoesNotFit) {
  MemoryStore store;
  ASSERT_TRUE(store.add_folder("Bass"));
  // The store refuses this name itself, which shows that a failed write is reported like a failed
  // check.
  store.refused_writes = {"Full"};
  // Every body names this version, so only the checks under test refuse.
  const std::string text = library_of(
      "[bass/Deep]\nname = Deep\nproduct = Ostrel\nversion = 0.3.0\n"
      "[Drafts/]\n[Uncategorised/]\n[../]\n"
      "[Uncategorised/X]\nname = X\nversion = 0.3.1\n"
      "[../Escape]\nname = e\nversion = 0.3.1\n"
      "[Lead/../../x]\nname = e\nversion = 0.3.1\n"
      "[.hidden]\nname = h\nversion = 0.3.1\n"
      "[Broken]\nname = b\nwhat\n"
      "[Old]\nname = o\nversion = 0.2.0\n"
      "[Full]\nname = f\nversion = 0.3.1\n"
      "[Bad\xff]\nname = b\nversion = 0.3.1\n"
      "[Latin]\nname = \xe9\nversion = 0.3.1\n"
      "[drafts/Sketch]\nname = s\nversion = 0.3.1\n");
  const auto result = import_library(store, parsed(text), APP);
  // Folders match without regard to case and keep the spelling that was there first: "bass" goes
  // into "Bass" and "drafts" into "Drafts". Version 0.3.0 is accepted by 0.3.1.
  EXPECT_EQ(store.contents(), (std::map<std::string, std::string>{
                                  {"Bass/Deep", "name = Deep\nproduct = Ostrel\nversion = 0.3.0\n"},
                                  {"Drafts/Sketch", "name = s\nversion = 0.3.1\n"}}));
  // The three entries are the root, "Bass" and "Drafts"; a refused folder must not leave an empty
  // one behind.
  EXPECT_EQ(store.tree().size(), 3u);
  EXPECT_EQ(result.imported, 2u);
  // Folders are reported first, then presets in the order of the text, with the failed write in
  // its place among them. The line number for "Broken" counts within the preset's body, not the
  // library. Bytes that aren't UTF-8 appear as U+FFFD, so the messages can be shown.
  EXPECT_EQ(result.skipped, (std::vector<std::string>{
                                "folder \u201cUncategorised\u201d: \"Uncategorised\" is the root's name; choose another",
                                "folder \u201c..\u201d: \"..\" can't be a folder name (no / \\ : or leading dot)",
                                "\u201cUncategorised/X\u201d: \"Uncategorised\" is the root's name; choose another",
                                "\u201c../Escape\u201d: \"..\" can't be a folder name (no / \\ : or leading dot)",
                                "\u201cLead/../../x\u201d: \"../../x\" can't be a preset name (no / \\ : or leading dot)",
                                "\u201c.hidden\u201d: \".hidden\" can't be a preset name (no / \\ : or leading dot)",
                                "\u201cBroken\u201d: line 2: expected `key = value`, found \"what\"",
                                "\u201cOld\u201d: it was made by Ostrel 0.2.0; this is 0.3.1, which reads 0.3.x",
                                "\u201cFull\u201d: disk full",
                                "\u201cBad\uFFFD\u201d: \"Bad\uFFFD\" can't be a preset name (no / \\ : or leading dot)",
                                "\u201cLatin\u201d: its text isn't valid UTF-8",
                            }));
  // The summary counts both refused folders and nine refused presets, but quotes only the first
  // reason.
  EXPECT_EQ(result.summary(), "Imported 2 presets (11 skipped: " + result.skipped.front() + ")");
}

TEST(LibraryImport, WritesEveryPresetInOneBatch) {
  // One batch lets a store on disk wait for the disk once for the whole library.
  MemoryStore store;
  store.refused_writes = {"B"};
  const auto result = import_library(
      store, parsed(library_of("[A]\nname = a\n[Bad]\nwhat\n[B]\nname = b\n[Bass/C]\nname = c\n")), std::nullopt);
  // A bad body and a refused write neither split the batch nor stop the presets after them.
  EXPECT_EQ(store.batches, 1u);
  EXPECT_EQ(store.contents(), (std::map<std::string, std::string>{{"A", "name = a\n"}, {"Bass/C", "name = c\n"}}));
  EXPECT_EQ(result.imported, 2u);
  EXPECT_EQ(result.skipped, (std::vector<std::string>{"\u201cBad\u201d: line 1: expected `key = value`, found \"what\"",
                                                      "\u201cB\u201d: disk full"}));
}

// A store that another program writes to while an import runs: just before the import's
// batch, the other program takes some of the names the import found free, and makes the
// folder the import is about to create.
class SharedWithAnotherProgram : public MemoryStore {
 public:
  presets::StoreResult add_folder(std::string_view name) override {
    if (name == "Bass" && !folder_made) {
      folder_made = true;
      (void)MemoryStore::add_folder("Bass");
      (void)MemoryStore::write(PresetPath("Bass", "C"), "theirs\n");
    }
    return MemoryStore::add_folder(name);
  }
  std::vector<presets::WriteResult> write_all(std::span<const presets::PresetWrite> writes) override {
    if (batches == 0) {
      for (const char* name : {"A", "A 2", "B"}) (void)MemoryStore::write(PresetPath(std::nullopt, name), "theirs\n");
    }
    return MemoryStore::write_all(writes);
  }
  bool folder_made = false;
};

TEST(LibraryImport, NamesTakenMeanwhileByAnotherProgramGoToTheNextFreeName) {
  SharedWithAnotherProgram store;
  const auto result = import_library(
      store, parsed(library_of("[A]\nname = a\n[B]\nname = b\n[D]\nname = d\n[Bass/C]\nname = c\n")), std::nullopt);
  EXPECT_EQ(store.contents(), (std::map<std::string, std::string>{{"A", "theirs\n"},
                                                                  {"A 2", "theirs\n"},
                                                                  {"A 3", "name = a\n"},
                                                                  {"B", "theirs\n"},
                                                                  {"B 2", "name = b\n"},
                                                                  {"D", "name = d\n"},
                                                                  {"Bass/C", "theirs\n"},
                                                                  {"Bass/C 2", "name = c\n"}}));
  EXPECT_EQ(result.summary(), "Imported 4 presets (3 renamed)");
}

TEST(LibraryImport, ManyClashingSectionsStayLinear) {
  // Trying the numbers from 2 again for each clash would take about 450 million lookups here. No
  // time is checked, so a return to that would show as a very slow test.
  constexpr int COUNT = 30000;
  std::string text = library_of("");
  for (int i = 0; i < COUNT; ++i) text += i % 2 ? "[a]\nname = a\n" : "[A]\nname = a\n";
  MemoryStore store;
  const auto result = import_library(store, parsed(text), std::nullopt);
  EXPECT_EQ(result.imported, static_cast<size_t>(COUNT));
  EXPECT_EQ(result.renames, static_cast<size_t>(COUNT - 1));
  // The first section keeps "A" and section i, counted from zero, gets number i + 1. The last one,
  // i = 29999, is odd and so becomes "a 30000".
  EXPECT_TRUE(store.read(PresetPath(std::nullopt, fmt::format("a {}", COUNT))));
}

TEST(LibraryExport, WritesEveryReadablePreset) {
  MemoryStore store;
  ASSERT_TRUE(store.add_folder("Drafts"));
  // A folder without presets is still written, so that empty folders survive a round trip, but it
  // isn't counted.
  auto only_folder = export_library(store, APP);
  EXPECT_EQ(only_folder.count, 0u);
  EXPECT_EQ(only_folder.text, "# orvane preset library\nlibrary = 1\nproduct = Ostrel\nversion = 0.3.1\n\n[Drafts/]\n");

  ASSERT_TRUE(store.write(PresetPath(std::nullopt, "Init"), "name = Init\n\n  \n"));
  ASSERT_TRUE(store.write(PresetPath("Bass", "Deep"), "\n\nname = Deep\np1 = 2\n"));
  ASSERT_TRUE(store.write(PresetPath("Bass", "Lost"), "name = Lost\n"));
  // A preset that can't be read is left out of both text and count, and the export goes on.
  store.unreadable = {"Bass/Lost"};
  const auto all = export_library(store, std::nullopt);
  EXPECT_EQ(all.count, 2u);
  // Blank lines at the end of a body are trimmed and those at its start are kept, so "Init" ends
  // after its name line while "Deep" still begins with two empty lines.
  EXPECT_EQ(all.text,
            "# orvane preset library\nlibrary = 1\n"
            "\n[Init]\nname = Init\n"
            "\n[Bass/Deep]\n\n\nname = Deep\np1 = 2\n"
            "\n[Drafts/]\n");

  MemoryStore copy;
  const auto result = import_library(copy, parsed(all.text), std::nullopt);
  EXPECT_EQ(result.imported, 2u);
  EXPECT_TRUE(result.skipped.empty());
  // Importing the export gives back the same folders and presets, except the unreadable "Lost".
  EXPECT_EQ(copy.tree(), (std::vector<Folder>{{std::nullopt, {"Init"}}, {"Bass", {"Deep"}}, {"Drafts", {}}}));
  // The two leading blank lines are lost on the way back in, so a body may differ from the
  // original in its outer blank lines.
  EXPECT_EQ(copy.read(PresetPath("Bass", "Deep")), "name = Deep\np1 = 2\n");
}

TEST(LibraryImport, SummaryWording) {
  // The fields are the skipped messages, the number imported and the number renamed. Zero counts
  // are left out of the brackets, and without any the brackets go too.
  const std::pair<LibraryImport, std::string> rows[] = {
      {{{}, 1, 0}, "Imported 1 preset"},
      {{{}, 0, 0}, "Imported 0 presets"},
      {{{"x", "y"}, 5, 1}, "Imported 5 presets (1 renamed, 2 skipped: x)"},
      {{{"only"}, 0, 0}, "Imported 0 presets (1 skipped: only)"},
  };
  for (const auto& [result, summary] : rows) EXPECT_EQ(result.summary(), summary);
}

}  // namespace
}  // namespace orvane::presets
