// Messages in the room a box has: file errors put their reason before their path, lines
// break between words, and what does not fit ends in an ellipsis after a whole word.

#include "editor/ui/message_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::editor {
namespace {

const std::string ELLIPSIS = "\u2026";

// The words of `text`, split at spaces.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (const char c : text + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      out.push_back(std::exchange(word, {}));
    }
  }
  return out;
}

TEST(ReasonFirst, AFileErrorLeadsWithItsReason) {
  const struct {
    const char* message;
    const char* shown;
  } rows[] = {
      {"/home/ana/.local/share/Ostrel/presets/Bass: Permission denied (os error 13)",
       "Permission denied (os error 13) \u2014 /home/ana/.local/share/Ostrel/presets/Bass"},
      {"Couldn't save: /tmp/a: b/.Deep.preset.tmp: No space left on device (os error 28)",
       "Couldn't save: No space left on device (os error 28) \u2014 /tmp/a: b/.Deep.preset.tmp"},
      // No path: the message is already the reason.
      {"Couldn't export: Input/output error (os error 5)", "Couldn't export: Input/output error (os error 5)"},
      {"a folder called \"Bass\" already exists", "a folder called \"Bass\" already exists"},
      {"/tmp/x is outside the preset folder /home/ana", "/tmp/x is outside the preset folder /home/ana"},
      {"/tmp/x: ", "/tmp/x: "},
      {"", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(reason_first(row.message), row.shown);
  }
}

TEST(WrapLines, BreaksBetweenWordsAndElidesAfterAWholeWord) {
  const Lettering lettering = Lettering::shared();
  const struct {
    std::string text;
    float width;
    size_t max_lines;
    size_t lines;
    bool elided;
  } rows[] = {
      {"Saved \u201cDeep\u201d", 206, 2, 1, false},
      // The export error the browser's status line used to cut at "(os er".
      {"Couldn't export: Input/output error (os error 5)", 206, 2, 2, false},
      {"Couldn't export: Input/output error (os error 5)", 120, 2, 2, true},
      {"Permission denied (os error 13) \u2014 /home/ana/.local/share/Ostrel/presets/Bass/Deep.preset", 206, 2, 2, true},
      {"one two three four five six seven eight nine ten", 60, 20, 5, false},
      {"one", 206, 0, 1, false},
  };
  for (const float scale : {1.0f, 1.5f, 2.0f}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.text + " in " + std::to_string(row.width) + " at scale " + std::to_string(scale));
      const std::vector<std::string> lines = wrap_lines(lettering, row.text, row.width, scale, row.max_lines);
      ASSERT_EQ(lines.size(), row.lines);
      std::string joined;
      for (const std::string& line : lines) {
        EXPECT_LE(lettering.width(line, TEXT_SIZE, scale), row.width) << line;
        joined += line + " ";
      }
      const bool elided = lines.back().ends_with(ELLIPSIS);
      EXPECT_EQ(elided, row.elided);
      std::vector<std::string> shown = words(joined);
      if (elided) {
        shown.back().resize(shown.back().size() - ELLIPSIS.size());
        const std::vector<std::string> all = words(row.text);
        ASSERT_LE(shown.size(), all.size());
        // The message's first words, each whole; a path may end at one of its slashes.
        const size_t last = shown.size() - 1;
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<ptrdiff_t>(last)),
                  std::vector<std::string>(all.begin(), all.begin() + static_cast<ptrdiff_t>(last)));
        EXPECT_TRUE(shown[last] == all[last] || (all[last].starts_with(shown[last]) && shown[last].ends_with("/")))
            << shown[last];
      } else {
        EXPECT_EQ(shown, words(row.text)) << "nothing lost, no word cut";
      }
    }
  }
}

TEST(WrapLines, AWordWiderThanALineBreaksWhereItMustAndAtSlashesFirst) {
  const Lettering lettering = Lettering::shared();
  const std::vector<std::string> path =
      wrap_lines(lettering, "/home/ana/.local/share/Ostrel/presets/Bass/Deep.preset", 90, 1.0f, 10);
  ASSERT_GT(path.size(), 1u);
  std::string joined;
  for (const std::string& line : path) {
    EXPECT_LE(lettering.width(line, TEXT_SIZE, 1.0f), 90.0f) << line;
    if (&line != &path.back()) {
      EXPECT_TRUE(line.ends_with("/")) << line;
    }
    joined += line;
  }
  EXPECT_EQ(joined, "/home/ana/.local/share/Ostrel/presets/Bass/Deep.preset");

  const std::vector<std::string> word = wrap_lines(lettering, "Supercalifragilistic", 30, 1.0f, 10);
  ASSERT_GT(word.size(), 1u);
  std::string whole;
  for (const std::string& line : word) whole += line;
  EXPECT_EQ(whole, "Supercalifragilistic");
}

TEST(LinesFitting, AStatusLineHoldsTwoAndAButtonRowOne) {
  const struct {
    float height;
    size_t lines;
  } rows[] = {{28, 2}, {22, 1}, {32, 2}, {40, 3}, {0, 1}, {-5, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.height);
    EXPECT_EQ(lines_fitting(row.height), row.lines);
  }
}

}  // namespace
}  // namespace orvane::editor
