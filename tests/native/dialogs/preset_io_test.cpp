// Preset import and export through file dialogs: the dialog each request asks for, then
// the whole round trip through a real bus and the fake portal (what was asked, what is
// read or written, what the editor is told), one dialog at a time.

#include "native/dialogs/preset_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "native/dialogs/dialog_fixture.h"

namespace preset_io_test {

using orvane::native::DialogKind;
using orvane::native::DialogRequest;
using orvane::native::DialogResult;
using orvane::native::FileDialogService;
using orvane::native::NativePresetIo;
using orvane::native::PendingDialog;
using orvane::presets::IoEvent;
using orvane::test_support::DialogFixture;

// Records what was asked and leaves every dialog open.
class RecordingDialogs : public FileDialogService {
 public:
  // Only a pointer is kept, so the vector must outlive this object; the test declares it before
  // the io that owns the service.
  explicit RecordingDialogs(std::vector<DialogRequest>& asked) : asked_(&asked) {}
  std::unique_ptr<PendingDialog> start(const DialogRequest& request) override {
    asked_->push_back(request);
    struct Open : PendingDialog {
      // Never giving a result keeps the request pending, so no file is read or written.
      std::optional<DialogResult> poll() override { return std::nullopt; }
    };
    return std::make_unique<Open>();
  }

 private:
  std::vector<DialogRequest>* asked_;
};

TEST(PresetDialogs, TheSuggestedNamesExactExtensionPicksTheSettings) {
  const struct {
    const char* name;
    std::optional<const char*> export_name;  // none: an import
    DialogRequest expected;
  } rows[] = {
      {"library", "User presets.presetbank",
       {DialogKind::SaveFile, "Export User Presets", 7, "User presets.presetbank", {"Preset library", {"presetbank"}}}},
      {"preset", "Warm Pad.preset",
       {DialogKind::SaveFile, "Export Preset", 7, "Warm Pad.preset", {"Preset", {"preset"}}}},
      {"upper case", "x.PRESETBANK", {DialogKind::SaveFile, "Export Preset", 7, "x.PRESETBANK", {"Preset", {"preset"}}}},
      {"no dot", "presetbank", {DialogKind::SaveFile, "Export Preset", 7, "presetbank", {"Preset", {"preset"}}}},
      {"import", std::nullopt,
       {DialogKind::OpenFile, "Import Presets", 7, "", {"Preset or library", {"preset", "presetbank"}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<DialogRequest> asked;
    NativePresetIo io(std::make_unique<RecordingDialogs>(asked), [] { return std::optional<uint64_t>(7); });
    row.export_name ? io.export_(*row.export_name, "text") : io.import_();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], row.expected);
  }
}

class PortalPresetIo : public DialogFixture {
 protected:
  void SetUp() override {
    // The base goes first because it checks the directory and the bus that start_portal uses.
    DialogFixture::SetUp();
    start_portal();
  }
};

TEST_F(PortalPresetIo, ImportsPresetsAndLibrariesAsTheirText) {
  // This isn't valid preset text: Preset::parse would refuse its first line. It still has to
  // arrive unchanged, since io passes on what it read without parsing it.
  const std::string preset = "Warm Pad\nproduct: Ostrel\ngain = 0.5\n";
  const std::string library = "library text, told apart by the importer\n";
  write_file(dir / "Warm Pad.preset", preset);
  // The space and the é reach io percent-encoded, as %20 and %C3%A9, and must be decoded to find
  // the file.
  write_file(dir / "All é.presetbank", library);

  answer_with("choose " + uri(dir / "Warm Pad.preset"));
  io->import_();
  EXPECT_EQ(next_event(*io), IoEvent::imported(preset));
  answer_with("choose " + uri(dir / "All é.presetbank"));
  io->import_();
  EXPECT_EQ(next_event(*io), IoEvent::imported(library));

  const auto asked = calls();
  ASSERT_EQ(asked.size(), 2u);
  // The parent id is sent in hex, 0x1234 as x11:1234. The empty sixth field is where an export has
  // its suggested name.
  EXPECT_EQ(asked[0],
            "OpenFile\tx11:1234\tImport Presets\tPreset or library[*.preset *.presetbank]\t"
            "Preset or library[*.preset *.presetbank]\t\ttrue");
}

TEST_F(PortalPresetIo, ExportWritesExactlyTheTextAndTellsTheFileName) {
  const std::string text = "library\nline two without a final newline";
  // The old content is longer than the new text, so writing over it without truncating would leave
  // its tail behind.
  write_file(dir / "User presets.presetbank", "an older and much longer library that must not survive at the end\n");
  answer_with("choose " + uri(dir / "User presets.presetbank"));
  io->export_("User presets.presetbank", text);
  EXPECT_EQ(next_event(*io), IoEvent::exported("User presets.presetbank"));
  EXPECT_EQ(read_file(dir / "User presets.presetbank"), text);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0],
            "SaveFile\tx11:1234\tExport User Presets\tPreset library[*.presetbank]\tPreset library[*.presetbank]\t"
            "User presets.presetbank\ttrue");

  // A name the file system holds in another encoding is told in UTF-8 all the same.
  answer_with("choose " + uri(dir / "Pad\xFF.preset"));
  io->export_("Pad.preset", "preset");
  EXPECT_EQ(next_event(*io), IoEvent::exported("Pad\xEF\xBF\xBD.preset"));
  EXPECT_EQ(read_file(dir / "Pad\xFF.preset"), "preset");
}

TEST_F(PortalPresetIo, AFileThatCantBeReadOrWrittenIsReportedWithTheSystemsWords) {
  // E9 is é in Latin-1, but in UTF-8 it starts a longer sequence that the newline breaks off. Bad
  // bytes in a file's content fail the import instead of being replaced as in a file name.
  write_file(dir / "latin1.preset", "Caf\xE9\n");
  std::filesystem::create_directory(dir / "folder.preset");
  // Opening a pipe for writing normally waits for a reader. Error 6, ENXIO, is what a non-blocking
  // open gives instead, so a blocking one would hang this test.
  ASSERT_EQ(mkfifo((dir / "pipe.preset").c_str(), 0600), 0);
  const struct {
    const char* name;
    bool export_;
    std::filesystem::path chosen;
    std::string message;
  } rows[] = {
      {"not UTF-8", false, dir / "latin1.preset", "Couldn't import: the file is not UTF-8 text"},
      {"missing", false, dir / "gone.preset", "Couldn't import: No such file or directory (os error 2)"},
      {"no such folder", true, dir / "nowhere" / "x.preset", "Couldn't export: No such file or directory (os error 2)"},
      {"a folder", true, dir / "folder.preset", "Couldn't export: Is a directory (os error 21)"},
      // Nobody reads the pipe: refused at once rather than waited on.
      {"a pipe", true, dir / "pipe.preset", "Couldn't export: No such device or address (os error 6)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    answer_with("choose " + uri(row.chosen));
    row.export_ ? io->export_("x.preset", "text") : io->import_();
    // A failure also ends the dialog, or the next row's request would be dropped.
    EXPECT_EQ(next_event(*io), IoEvent::failed(row.message));
  }
  EXPECT_EQ(read_file(dir / "latin1.preset"), "Caf\xE9\n");
}

// The most any file of this process may grow to while it is alive: a disk that fills up
// after the first few kilobytes, for this test's writes only.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Past the limit a write fails with EFBIG instead of ending the process.
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{.rlim_cur = bytes, .rlim_max = saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t old_handler_;
};

TEST_F(PortalPresetIo, AnExportThatDoesNotFitLeavesTheOldFileWhole) {
  const std::string large(64 * 1024, 'x');
  const struct {
    const char* name;
    // The chosen path; a link is written through in place, since a rename would replace the
    // link instead of the file it names (as a sandbox's single granted path is written too).
    const char* chosen;
    bool linked;
    size_t limit;
    std::string text;
    std::string event;
  } rows[] = {
      {"replaced from beside", "Old.preset", false, 4096, large, "Couldn't export: File too large (os error 27)"},
      {"written in place", "Linked.preset", true, 4096, large, "Couldn't export: File too large (os error 27)"},
      {"replaced from beside, fits", "Old.preset", false, 1 << 20, large, ""},
      {"written in place, fits", "Linked.preset", true, 1 << 20, "short", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(dir / "out");
    std::filesystem::create_directories(dir / "out");
    write_file(dir / "out" / "Old.preset", "the old text, longer than a short one");
    std::filesystem::permissions(dir / "out" / "Old.preset", std::filesystem::perms(0600));
    if (row.linked) std::filesystem::create_symlink("Old.preset", dir / "out" / row.chosen);
    answer_with("choose " + uri(dir / "out" / row.chosen));
    io->export_("x.preset", row.text);
    std::optional<IoEvent> event;
    {
      const FileSizeLimit full_disk(row.limit);
      event = next_event(*io);
    }
    if (row.event.empty()) {
      EXPECT_EQ(event, IoEvent::exported(row.chosen));
      EXPECT_EQ(read_file(dir / "out" / "Old.preset"), row.text);
    } else {
      EXPECT_EQ(event, IoEvent::failed(row.event));
      EXPECT_EQ(read_file(dir / "out" / "Old.preset"), "the old text, longer than a short one");
    }
    // Nothing left beside it, the link still a link, the permissions kept.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
      entries.push_back(entry.path().filename().string());
    }
    std::ranges::sort(entries);
    const std::vector<std::string> expected =
        row.linked ? std::vector<std::string>{"Linked.preset", "Old.preset"} : std::vector<std::string>{"Old.preset"};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(std::filesystem::is_symlink(dir / "out" / row.chosen), row.linked);
    EXPECT_EQ(std::filesystem::status(dir / "out" / "Old.preset").permissions(), std::filesystem::perms(0600));
  }
}

TEST_F(PortalPresetIo, OneDialogAtATime) {
  write_file(dir / "a.preset", "a");
  answer_with("hold");
  io->import_();
  ASSERT_TRUE(wait_calls(1));
  io->import_();
  // Both extra requests vanish without an event and aren't queued: the only result that follows is
  // the first import's.
  io->export_("b.preset", "b");
  // Long enough for a second call to reach the portal, had one been made.
  EXPECT_FALSE(next_event(*io, std::chrono::milliseconds(300)));
  EXPECT_EQ(calls().size(), 1u);

  answer_with("choose " + uri(dir / "a.preset"));
  EXPECT_EQ(next_event(*io), IoEvent::imported("a"));
  // wait_calls reports any event as a failure, so this dialog is held open instead of being
  // answered with a.preset.
  answer_with("hold");
  io->import_();
  EXPECT_TRUE(wait_calls(2)) << "the next request opens a dialog again";
}

TEST_F(PortalPresetIo, ACancelledDialogTellsNothingAndLetsTheNextOneOpen) {
  for (const char* answer : {"cancel", "other"}) {
    SCOPED_TRACE(answer);
    answer_with(answer);
    const size_t before = calls().size();
    io->import_();
    ASSERT_TRUE(wait_calls(before + 1));
    // Requests are dropped until the cancel is noticed, then one opens.
    bool event = false;
    // The cancel is noticed only while polling, so each pass polls and then asks again. An event
    // from any pass is remembered and checked afterwards.
    EXPECT_TRUE(wait_until([&] {
      event = event || io->take_event().has_value();
      io->import_();
      return calls().size() >= before + 2;
    }));
    EXPECT_FALSE(event);
    // The second dialog got the same answer. These polls let it end as well, so that the next row
    // starts with none open.
    EXPECT_FALSE(next_event(*io, std::chrono::milliseconds(300)));
  }
}

TEST_F(PortalPresetIo, DroppingTheIoClosesItsDialogAndWritesNothing) {
  answer_with("hold");
  io->export_("Warm Pad.preset", "text");
  ASSERT_TRUE(wait_calls(1));
  // The reply with the request's path has to arrive before there is a request to close.
  EXPECT_FALSE(next_event(*io, std::chrono::milliseconds(200)));
  io.reset();
  // The second record is the Close call. wait_calls allows for io being null and then only watches
  // the record.
  ASSERT_TRUE(wait_calls(2));
  EXPECT_TRUE(calls()[1].starts_with("Close\t/org/freedesktop/portal/desktop/request/")) << calls()[1];
  // Picks a file for the closed dialog after all; with io gone, nothing may act on it.
  answer_with("choose " + uri(dir / "Warm Pad.preset"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(dir / "Warm Pad.preset"));
}

}  // namespace preset_io_test
