// Which dialog the desktop shows: the portal when it takes the request, whatever way it
// answers; zenity or kdialog when no portal does, with exactly the arguments they are
// given; a prompt failure with neither; and the editor window as every dialog's parent.

#include "native/dialogs/desktop_dialogs.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "native/dialogs/dialog_fixture.h"
#include "native/dialogs/portal_dialog.h"
#include "native/stub/stub_shell.h"
#include "native/window.h"
#include "support/native_gallery.h"

namespace desktop_dialogs_test {

using orvane::presets::IoEvent;
using orvane::test_support::DialogFixture;
using Strings = std::vector<std::string>;

using DesktopDialogs = DialogFixture;

TEST_F(DesktopDialogs, ThePortalsAnswerIsTakenHoweverItComes) {
  write_file(dir / "a.preset", "a");
  write_file(dir / "b.preset", "b");
  // Zenity would choose the same file as the portal, so the imported text can't tell which of them
  // ran; the recorded arguments do.
  stand_in("zenity", "echo '" + (dir / "a.preset").string() + "'");
  start_portal();
  const struct {
    const char* name;
    std::string first;
    // Given once the dialog is open, for a portal that holds it.
    std::optional<std::string> then;
  } rows[] = {
      {"answered before the call's reply", "early " + uri(dir / "a.preset"), std::nullopt},
      {"answered on a path of the portal's choosing", "legacy", "choose " + uri(dir / "a.preset")},
      {"another client answers first, and is not heard", "spoof " + uri(dir / "b.preset"),
       "choose " + uri(dir / "a.preset")},
      {"the portal refuses: zenity instead", "error", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A record left by an earlier run would look like a zenity start in this row.
    std::filesystem::remove(bin() / "zenity.args");
    answer_with(row.first);
    const size_t before = calls().size();
    io->import_();
    if (row.then) {
      ASSERT_TRUE(wait_calls(before + 1));
      // The reply, and the subscription it brings, go through before the answer comes.
      EXPECT_FALSE(next_event(*io, std::chrono::milliseconds(300)));
      answer_with(*row.then);
    }
    // Had the other client's answer been believed, the spoof row would import "b".
    EXPECT_EQ(next_event(*io), IoEvent::imported("a"));
    EXPECT_EQ(std::filesystem::exists(bin() / "zenity.args"), row.first == "error");
  }
}

TEST_F(DesktopDialogs, APortalThatLeavesEndsTheDialogAndTheNextOneFallsBack) {
  stand_in("zenity", "exit 1");
  start_portal("vanish");
  io->import_();
  // A portal that disappears counts as nothing chosen, not as a failure. These polls also let io
  // notice the loss, since a request made while a dialog is open is dropped.
  EXPECT_FALSE(next_event(*io, std::chrono::milliseconds(500)));
  io->import_();
  // take_event has to be called on each pass to move io along; the arguments file then proves that
  // zenity was started.
  EXPECT_TRUE(wait_until([&] { return !io->take_event() && std::filesystem::exists(bin() / "zenity.args"); }));
}

// The desktop's dialogs on a clock the test moves on, so waits of minutes take none.
class ClockedDialogs : public DialogFixture {
 protected:
  ClockedDialogs() {
    io = std::make_shared<orvane::native::NativePresetIo>(
        std::make_unique<orvane::native::DesktopDialogs>([this] { return std::chrono::steady_clock::now() + skipped; }),
        [] { return std::optional<uint64_t>(orvane::test_support::PARENT); });
  }
  /// Polls for `wait` of real time and says whether an event came meanwhile.
  bool quiet_for(std::chrono::milliseconds wait) { return !next_event(*io, wait); }

  std::chrono::steady_clock::duration skipped{};
};

TEST_F(ClockedDialogs, AnUnansweredDialogIsClosedAfterItsWaitAndTheNextPressOpensOne) {
  using orvane::native::PortalDialog;
  const std::string no_answer = "Couldn't import: the file dialog gave no answer";
  start_portal();
  const struct {
    const char* name;
    std::string answer;
  } rows[] = {
      {"the portal holds the dialog", "hold"},
      {"only another client answers", "spoof " + uri(dir / "a.preset")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    answer_with(row.answer);
    const size_t before = calls().size();
    io->import_();
    ASSERT_TRUE(wait_calls(before + 1));
    EXPECT_TRUE(quiet_for(std::chrono::milliseconds(300)));
    skipped += PortalDialog::ANSWER_WAIT - std::chrono::seconds(1);
    EXPECT_TRUE(quiet_for(std::chrono::milliseconds(100)));
    skipped += std::chrono::seconds(2);
    EXPECT_EQ(next_event(*io), IoEvent::failed(no_answer));
    ASSERT_TRUE(wait_calls(before + 2));
    EXPECT_TRUE(calls()[before + 1].starts_with("Close	")) << calls()[before + 1];
    io->import_();
    ASSERT_TRUE(wait_calls(before + 3));
    EXPECT_TRUE(calls()[before + 2].starts_with("OpenFile	")) << calls()[before + 2];
    // The new request has a wait of its own.
    EXPECT_TRUE(quiet_for(std::chrono::milliseconds(100)));
    skipped += PortalDialog::ANSWER_WAIT + std::chrono::seconds(1);
    EXPECT_EQ(next_event(*io), IoEvent::failed(no_answer));
    // The portal hears that Close after the user hears the failure: wait for it, so the
    // next row counts its calls from a settled list.
    ASSERT_TRUE(wait_calls(before + 4));
    EXPECT_TRUE(calls()[before + 3].starts_with("Close	")) << calls()[before + 3];
  }

  // A Response the portal sent but nobody can read ends the request without the wait.
  answer_with("garbled");
  io->import_();
  EXPECT_EQ(next_event(*io, std::chrono::seconds(5)), IoEvent::failed(no_answer));
}

TEST_F(ClockedDialogs, APortalThatNeverAcknowledgesFallsBackAfterItsReplyWait) {
  write_file(dir / "in.preset", "imported");
  stand_in("zenity", "echo '" + (dir / "in.preset").string() + "'");
  start_portal("mute");
  io->import_();
  ASSERT_TRUE(wait_calls(1));
  EXPECT_TRUE(quiet_for(std::chrono::milliseconds(300)));
  EXPECT_FALSE(std::filesystem::exists(bin() / "zenity.args"));
  skipped += orvane::native::PortalDialog::REPLY_WAIT + std::chrono::seconds(1);
  EXPECT_EQ(next_event(*io), IoEvent::imported("imported"));
}

TEST_F(DesktopDialogs, ZenityIsRunWithTheDialogsSettingsWhenNoPortalAnswers) {
  write_file(dir / "in.preset", "imported");
  const struct {
    const char* name;
    std::optional<std::string> bus;
  } buses[] = {
      {"a bus without a portal", bus.address()},
      {"no bus", std::nullopt},
      {"a bus libdbus would have to launch", "autolaunch:"},
  };
  for (const auto& row : buses) {
    SCOPED_TRACE(row.name);
    env.set("DBUS_SESSION_BUS_ADDRESS", row.bus);
    stand_in("zenity", "echo '" + (dir / "in.preset").string() + "'");
    io->import_();
    EXPECT_EQ(next_event(*io), IoEvent::imported("imported"));
    // Zenity is given no parent window, whereas kdialog gets one through --attach.
    EXPECT_EQ(stand_in_args("zenity"), (Strings{"--file-selection", "--title=Import Presets",
                                                "--file-filter=Preset or library | *.preset *.presetbank"}));
  }

  // The suggested name is one argument, whatever it holds.
  stand_in("zenity", "echo '" + (dir / "out.preset").string() + "'");
  // The name looks like an option and holds spaces, a semicolon and a command substitution; it
  // must arrive unchanged behind --filename=. The text goes to the path zenity prints, out.preset,
  // not to the suggested name.
  io->export_("--help; $(touch pwned).preset", "exported");
  EXPECT_EQ(next_event(*io), IoEvent::exported("out.preset"));
  EXPECT_EQ(read_file(dir / "out.preset"), "exported");
  EXPECT_EQ(stand_in_args("zenity"),
            (Strings{"--file-selection", "--title=Export Preset", "--save", "--confirm-overwrite",
                     "--filename=--help; $(touch pwned).preset", "--file-filter=Preset | *.preset"}));

  // Cancel (exit 1), or a line that is no path, choose nothing; the next request opens.
  for (const char* body : {"exit 1", "echo 'Gtk-WARNING: no display'"}) {
    SCOPED_TRACE(body);
    stand_in("zenity", body);
    io->export_("x.preset", "x");
    // Both bodies must stay silent: neither a cancel nor an unusable line is reported as a
    // failure.
    EXPECT_FALSE(next_event(*io, std::chrono::milliseconds(500)));
  }
  stand_in("zenity", "echo '" + (dir / "in.preset").string() + "'");
  io->import_();
  EXPECT_EQ(next_event(*io), IoEvent::imported("imported"));
}

TEST_F(DesktopDialogs, KdialogWhenThereIsNoZenity) {
  write_file(dir / "in.preset", "imported");
  // PATH holds only this test's own bin directory, so leaving zenity out of it is enough to make
  // it missing.
  stand_in("kdialog", "echo '" + (dir / "in.preset").string() + "'");
  io->import_();
  EXPECT_EQ(next_event(*io), IoEvent::imported("imported"));
  // 4660 is the fixture's parent id, 0x1234, in decimal. The start folder is dir, which the
  // fixture sets as HOME, and the filter puts the patterns before the label, the reverse of
  // zenity's order.
  EXPECT_EQ(stand_in_args("kdialog"), (Strings{"--title", "Import Presets", "--attach", "4660", "--getopenfilename",
                                               dir.string(), "*.preset *.presetbank|Preset or library"}));

  stand_in("kdialog", "echo '" + (dir / "out.presetbank").string() + "'");
  io->export_("User presets.presetbank", "library");
  EXPECT_EQ(next_event(*io), IoEvent::exported("out.presetbank"));
  // For saving, the suggested name is joined to the start folder, and its presetbank extension
  // picks the library title and filter.
  EXPECT_EQ(stand_in_args("kdialog"),
            (Strings{"--title", "Export User Presets", "--attach", "4660", "--getsavefilename",
                     (dir / "User presets.presetbank").string(), "*.presetbank|Preset library"}));
}

TEST_F(DesktopDialogs, WithNoDialogAtAllTheRequestFailsAtOnce) {
  const std::string missing = std::string(orvane::native::NO_DIALOG);
  io->import_();
  // With a bus the failure may take a few polls; without one, below, it must be there at the first
  // take_event.
  EXPECT_EQ(next_event(*io, std::chrono::milliseconds(500)), IoEvent::failed("Couldn't import: " + missing));
  env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  io->export_("x.preset", "x");
  EXPECT_EQ(io->take_event(), IoEvent::failed("Couldn't export: " + missing));
  EXPECT_FALSE(std::filesystem::exists(dir / "x.preset"));
}

TEST_F(DesktopDialogs, DroppingTheIoKillsAndReapsTheDialogProgram) {
  env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  // $$ is the script's pid, and exec lets sleep take over that same process. Without exec, sleep
  // would be a separate child and the recorded pid would not be its own.
  stand_in("zenity", "echo $$ > '" + (dir / "pid").string() + "'\nexec sleep 30");
  env.set("PATH", bin().string() + ":/usr/bin:/bin");
  io->export_("x.preset", "x");
  // The shell creates the file before it writes the pid, so waiting for the file alone could find
  // it empty.
  ASSERT_TRUE(wait_until([&] { return !io->take_event() && lines(dir / "pid").size() == 1; }));
  const pid_t pid = std::stoi(lines(dir / "pid")[0]);
  // Signal 0 delivers nothing and only tests that the pid exists. A zombie would still pass, so
  // the ESRCH below shows that the process was waited for.
  EXPECT_EQ(kill(pid, 0), 0);
  io.reset();
  // Reaped, not merely killed: no zombie is left under the pid.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(DesktopDialogs, TheOpenEditorWindowIsTheParentAndAClosedOneNoLonger) {
  start_portal();
  orvane::test_support::GalleryEditor editor;
  auto& state = editor.state;
  orvane::native::stub::StubShell shell;
  auto window = orvane::native::open_embedded(shell, {"x11", 1}, orvane::test_support::gallery_options(), state,
                                              gallery::faceplate_raster());
  ASSERT_TRUE(window) << window.error();
  shell.last->id = 0x2a;
  io = state.borrow()->preset().io();
  ASSERT_TRUE(io);

  io->import_();
  ASSERT_TRUE(wait_calls(1));
  EXPECT_TRUE(calls()[0].starts_with("OpenFile\tx11:2a\t")) << calls()[0];
  window = std::unexpected(std::string("closed"));
  ASSERT_TRUE(wait_until([&] {
    io->take_event();
    io->import_();
    return calls().size() >= 2;
  }));
  EXPECT_TRUE(calls()[1].starts_with("OpenFile\t\t")) << calls()[1];
}

}  // namespace desktop_dialogs_test
