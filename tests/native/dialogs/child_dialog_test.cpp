// Dialog programs' answers: which printed text is a path, and a program that prints far
// more than any path is given up, killed and reaped instead of read on.

#include "native/dialogs/child_dialog.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>

#include "native/dialogs/dialog_fixture.h"

namespace child_dialog_test {

using orvane::native::chosen_path;
using orvane::presets::IoEvent;
using orvane::test_support::DialogFixture;

TEST(DialogProgramOutput, TheAnswerIsTheFirstLineWithoutItsLineEndWhenItIsAnAbsolutePath) {
  const struct {
    const char* name;
    std::string printed;
    std::optional<std::string> expected;
  } rows[] = {
      {"line feed", "/home/ana/a.preset\n", "/home/ana/a.preset"},
      {"carriage return and line feed", "/home/ana/a.preset\r\n", "/home/ana/a.preset"},
      {"carriage return alone", "/home/ana/a.preset\r", "/home/ana/a.preset"},
      {"no line end", "/home/ana/a.preset", "/home/ana/a.preset"},
      {"only the first line counts", "/a.preset\n/b.preset\n", "/a.preset"},
      {"a message, not a path", "Gtk-WARNING: no display\n", std::nullopt},
      {"relative", "a.preset\n", std::nullopt},
      {"nothing printed", "", std::nullopt},
      {"an empty line", "\r\n", std::nullopt},
      {"a message before the path", "Gtk-Message: mapped without a transient parent\n/tmp/a.preset\n", std::nullopt},
      // The system would open "/tmp/notes.txt", not the preset the line names.
      {"a NUL inside the path", std::string("/tmp/notes.txt\0.preset\n", 23), std::nullopt},
      {"a NUL after the line", std::string("/tmp/a.preset\n\0", 15), "/tmp/a.preset"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(chosen_path(row.printed), row.expected);
  }
}

using DialogProgram = DialogFixture;

TEST_F(DialogProgram, ZenityEndingItsLineInCarriageReturnStillImports) {
  env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  write_file(dir / "in.preset", "imported");
  stand_in("zenity", "printf '%s\\r\\n' '" + (dir / "in.preset").string() + "'");
  io->import_();
  EXPECT_EQ(next_event(*io), IoEvent::imported("imported"));
}

TEST_F(DialogProgram, OneThatFloodsItsOutputIsGivenUpKilledAndReaped) {
  env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const std::string too_long = "Couldn't import: " + std::string(orvane::native::ANSWER_TOO_LONG);
  const struct {
    const char* name;
    std::string body;
  } rows[] = {
      {"prints for ever", "while :; do echo /tmp/flooding/the/editor/with/paths; done"},
      {"prints far too much, then exits", "i=0\nwhile [ $i -lt 4000 ]; do echo /tmp/x; i=$((i+1)); done"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(dir / "pid");
    stand_in("zenity", "echo $$ > '" + (dir / "pid").string() + "'\n" + row.body);
    io->import_();
    EXPECT_EQ(next_event(*io), IoEvent::failed(too_long));
    ASSERT_EQ(lines(dir / "pid").size(), 1u);
    const pid_t pid = std::stoi(lines(dir / "pid")[0]);
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
  }
  // The next press opens a dialog again.
  write_file(dir / "in.preset", "imported");
  stand_in("zenity", "echo '" + (dir / "in.preset").string() + "'");
  io->import_();
  EXPECT_EQ(next_event(*io), IoEvent::imported("imported"));
}

}  // namespace child_dialog_test
