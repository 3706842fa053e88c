// A library imported a slice at a time ends exactly as one import of the whole: the same
// presets under the same names, the same renames and skips in the same order, and no
// slice handles more sections than its budget.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "presets/library.h"
#include "support/memory_store.h"

namespace orvane::presets {
namespace library_importer_test {

using test_support::MemoryStore;

const model::AppVersion APP{"Ostrel", "0.3.1"};

std::string preset(std::string_view name, std::string_view product = "Ostrel") {
  return fmt::format("# orvane preset\nformat = 1\nname = {}\nproduct = {}\nversion = 0.3.1\np1 = 2\n", name, product);
}

// Declared folders, clashes with the store and within the file, a name that needs a
// folder the file never declared, and sections that are skipped for each reason.
Library awkward_library() {
  std::string text = "# orvane preset library\nlibrary = 1\n\n[Bass/]\n\n[Empty/]\n\n[bass/]\n\n[bad/name/]\n";
  for (int i = 0; i < 40; ++i) {
    const std::string name = i % 3 == 0 ? "Pad" : fmt::format("Lead {}", i);
    text += fmt::format("\n[{}{}]\n{}", i % 2 == 0 ? "Bass/" : "", name, preset(name));
  }
  text += "\n[Keys/Rhodes]\n" + preset("Rhodes");
  text += "\n[Other]\n" + preset("Other", "Elsewhere");
  text += "\n[ ]\n" + preset("blank");
  text += "\n[Broken]\nnot a preset\n";
  auto library = parse_library(text);
  EXPECT_TRUE(library) << library.error();
  return library ? std::move(*library) : Library{};
}

MemoryStore store_with_clashes() {
  MemoryStore store({"bass"});
  (void)store.write(PresetPath(std::nullopt, "Pad"), preset("Pad"));
  (void)store.write(PresetPath(std::string("bass"), "pad"), preset("pad"));
  return store;
}

TEST(LibraryImporter, SlicesEndAsOneWholeImport) {
  const Library library = awkward_library();
  MemoryStore whole = store_with_clashes();
  whole.refused_writes.insert("Lead 7");
  const LibraryImport expected = import_library(whole, library, APP);
  ASSERT_GT(expected.renames, 0u);
  ASSERT_GE(expected.skipped.size(), 4u);

  const size_t sections = library.folders.size() + library.presets.size();
  const struct {
    size_t budget;
    size_t text_budget;
    // The most presets one step may write.
    size_t most;
  } rows[] = {
      {1, SIZE_MAX, 1},  {2, SIZE_MAX, 2},   {7, SIZE_MAX, 7},       {64, SIZE_MAX, 64},
      {sections, SIZE_MAX, sections}, {64, 1, 1}, {64, 0, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(fmt::format("{} sections, {} bytes", row.budget, row.text_budget));
    MemoryStore sliced = store_with_clashes();
    sliced.refused_writes.insert("Lead 7");
    LibraryImporter importer(library, APP);
    size_t steps = 0;
    bool done = false;
    while (!done) {
      const size_t presets = sliced.preset_count();
      const size_t folders = sliced.tree().size();
      done = importer.step(sliced, row.budget, row.text_budget);
      ++steps;
      // A preset section may bring its folder along.
      EXPECT_LE(sliced.preset_count() - presets, row.most) << "one slice wrote past its budget";
      EXPECT_LE(sliced.tree().size() - folders, row.budget) << "one slice created folders past its budget";
      ASSERT_LE(steps, sections) << "the import never ends";
    }
    if (row.text_budget == SIZE_MAX) {
      EXPECT_EQ(steps, (sections + row.budget - 1) / row.budget);
    }
    EXPECT_TRUE(importer.done());
    EXPECT_EQ(sliced.contents(), whole.contents());
    EXPECT_EQ(sliced.tree(), whole.tree());
    EXPECT_EQ(importer.result().imported, expected.imported);
    EXPECT_EQ(importer.result().renames, expected.renames);
    EXPECT_EQ(importer.result().skipped, expected.skipped);
    EXPECT_EQ(importer.result().summary(), expected.summary());
  }
}

TEST(LibraryImporter, AnEmptyLibraryIsDoneAtItsFirstStep) {
  const Library library = *parse_library("# orvane preset library\nlibrary = 1\n");
  MemoryStore store;
  LibraryImporter importer(library, std::nullopt);
  EXPECT_TRUE(importer.step(store, 1));
  EXPECT_EQ(importer.result().summary(), "Imported 0 presets");
  EXPECT_EQ(store.batches, 0u);
}

}  // namespace library_importer_test
}  // namespace orvane::presets
