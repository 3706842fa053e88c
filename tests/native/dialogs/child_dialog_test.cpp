// What a dialog program's output is taken to answer.

#include "native/dialogs/child_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;
using orvane::native::chosen_path;

TEST(DialogProgramOutput, TheAnswerIsAnAbsolutePathAloneOnTheFirstLine) {
  const struct {
    std::string_view printed;
    std::optional<std::string> path;
  } rows[] = {
      {"/home/ana/Presets/Warm Tape.preset\n"sv, "/home/ana/Presets/Warm Tape.preset"},
      {"/tmp/no newline.preset"sv, "/tmp/no newline.preset"},
      {"/tmp/first.preset\n/tmp/second.preset\n"sv, "/tmp/first.preset"},
      {""sv, std::nullopt},
      {"\n/tmp/a.preset\n"sv, std::nullopt},
      {"Gtk-Message: mapped without a transient parent\n/tmp/a.preset\n"sv, std::nullopt},
      {"relative.preset\n"sv, std::nullopt},
      // The system would open "/tmp/notes.txt", not the preset the line names.
      {"/tmp/notes.txt\0.preset\n"sv, std::nullopt},
      {"/tmp/a.preset\n\0"sv, "/tmp/a.preset"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::string(row.printed)));
    EXPECT_EQ(chosen_path(row.printed), row.path);
  }
}

}  // namespace
