// The on-disk preset store on real temporary directories.

#include "native/dir_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>

#include "native/dir_store_fixture.h"
#include "presets/import_file.h"

namespace orvane::native {
namespace {

using namespace std::string_literals;
using namespace test;

// Keeps the two environment variables as they were around each test. The environment belongs to
// the whole process, so a value left behind would reach every later test in the same run.
class DefaultRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // The text is copied because a later setenv or unsetenv may invalidate the pointer getenv
      // returned. An unset variable is kept as nullopt, apart from one set to "", so TearDown can
      // restore either state exactly.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) set(name, value);
  }
  // Nullopt removes the variable and "" sets it to an empty text; the table below needs both
  // cases. The 1 makes setenv overwrite a value that is already there.
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// A variable counts only when it holds an absolute path. With "relative/data" and "/home/u" the
// first is passed over and the result is built from HOME with ".local/share" added. When neither
// variable is usable the result is nullopt, not a path relative to the working directory.
TEST_F(DefaultRoot, FromDataHomeThenHome) {
  using Env = std::optional<std::string>;
  const struct {
    Env xdg;
    Env home;
    std::optional<fs::path> expected;
  } rows[] = {
      {"/data", "/home/u", "/data/Ostrel/presets"},
      {std::nullopt, "/home/u", "/home/u/.local/share/Ostrel/presets"},
      {"", "/home/u", "/home/u/.local/share/Ostrel/presets"},
      {"relative/data", "/home/u", "/home/u/.local/share/Ostrel/presets"},
      {std::nullopt, std::nullopt, std::nullopt},
      {"", "", std::nullopt},
      {std::nullopt, "relative", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xdg.value_or("(unset)") + " " + row.home.value_or("(unset)"));
    set("XDG_DATA_HOME", row.xdg);
    set("HOME", row.home);
    // Only the second argument shows up in the expected paths; the first leaves no trace in them.
    EXPECT_EQ(DirStore::default_for("Quenby Labs", "Ostrel"), row.expected);
  }
}

// The order matters: the reads come first, while the root does not exist yet, because SetUpStore
// only points the store at the path. The writes after them must create both the root and the
// folder.
TEST_F(DirStoreTest, WriteCreatesRootAndFolderAndReplacesWhole) {
  SetUpStore();
  // A missing root reads as one unnamed folder without presets, not as an empty list, so callers
  // can count on the root entry.
  EXPECT_EQ(store.tree(), (std::vector<presets::Folder>{presets::Folder{}}));
  EXPECT_EQ(store.read(at(std::nullopt, "Deep")), std::nullopt);
  EXPECT_FALSE(fs::exists(root)) << "reading must not create the root";

  EXPECT_EQ(outcome(store.write(at("Bass", "Deep"), "one")), "ok");
  // The name is trimmed, so this write and the next go to the same Deep.preset and only "three"
  // remains. The Deep in Bass is a separate preset and keeps "one".
  EXPECT_EQ(outcome(store.write(at(std::nullopt, " Deep "), "two")), "ok");
  EXPECT_EQ(outcome(store.write(at(std::nullopt, "Deep"), "three")), "ok");
  // The exact listing also proves that a successful write leaves no ".Deep.preset.tmp" beside the
  // preset.
  EXPECT_EQ(listing(root), (std::vector<std::string>{"Bass", "Bass/Deep.preset", "Deep.preset"}));
  EXPECT_EQ(contents(root / "Deep.preset"), "three");
  EXPECT_EQ(store.read(at(" Bass", "Deep ")), "one");
  EXPECT_TRUE(store.exists(at("Bass", "Deep")));
  EXPECT_EQ(store.tree(), (std::vector<presets::Folder>{presets::Folder{std::nullopt, {"Deep"}},
                                               presets::Folder{"Bass", {"Deep"}}}));
}

// Covers what the tree leaves out: names with a leading dot, another spelling of the extension
// (Pad.PRESET), a name that is not valid UTF-8, a second folder level, a folder with the root's
// own name and one with a colon. The files b.preset and B.preset need a file system that tells
// case apart.
TEST_F(DirStoreTest, TreeListsOnlyPresetsAndRealFoldersOneLevelDeep) {
  SetUpStore();
  for (const char* file : {"b.preset", "B.preset", "a.b.preset", "Pad.PRESET", ".x.preset",
                           ".preset", "notes.txt", ".Lead.preset.tmp", "\xFF.preset",
                           "Bass/Deep.preset", "Bass/Deeper/Deepest.preset", ".git/x.preset",
                           "Uncategorised/y.preset", "a:b/z.preset"}) {
    put(root / file, "text");
  }
  // A directory with the preset extension is listed as a folder under its full name, not as a
  // preset.
  fs::create_directories(root / "dir.preset");
  fs::create_directories(root / "Empty");
  // Links are treated by kind: a link to a directory is not listed as a folder, a link to an
  // existing file is listed as a preset, and a link whose target is missing is dropped.
  fs::create_directory_symlink(outside, root / "Out");
  fs::create_symlink(outside / "Secret.preset", root / "Linked.preset");
  fs::create_symlink(root / "gone", root / "Dangling.preset");

  // The order ignores case first, which puts "a.b" before "B" and "Linked" last; "B" comes before
  // "b" where only case differs. Only the last extension is cut, so a.b.preset becomes "a.b".
  EXPECT_EQ(store.tree(), (std::vector<presets::Folder>{
                              presets::Folder{std::nullopt, {"a.b", "B", "b", "Linked"}},
                              presets::Folder{"Bass", {"Deep"}},
                              presets::Folder{"dir.preset", {}},
                              presets::Folder{"Empty", {}},
                          }));
}

// Each row runs one operation on a freshly built root. Changing only the case of Deep works, since
// no other file has that name, but Pad to "pad" is refused because both files exist. Moving a
// preset into the folder it is already in succeeds and changes nothing.
TEST_F(DirStoreTest, RenameAndMove) {
  const struct {
    const char* what;
    std::function<presets::StoreResult(DirStore&)> op;
    std::string expected;
    // Left empty, this means the listing must equal the one taken before the operation, so a
    // refused operation has to leave every entry in place.
    std::vector<std::string> after;
  } rows[] = {
      {"case-only rename", [](DirStore& s) { return s.rename(at("Bass", "Deep"), "deep"); }, "ok",
       {"A.preset", "B.preset", "Bass", "Bass/Pad.preset", "Bass/deep.preset", "Bass/pad.preset",
        "Keys"}},
      {"rename onto another", [](DirStore& s) { return s.rename(at(std::nullopt, "A"), " B"); },
       "a preset called \"B\" already exists", {}},
      {"case-only rename onto another file",
       [](DirStore& s) { return s.rename(at("Bass", "Pad"), "pad"); },
       "a preset called \"Bass/pad\" already exists", {}},
      {"same name", [](DirStore& s) { return s.rename(at("Bass", "Deep"), "Deep "); }, "ok", {}},
      {"missing preset", [](DirStore& s) { return s.rename(at("Bass", "Nope"), "X"); },
       "no preset \"Bass/Nope\"", {}},
      {"bad new name", [](DirStore& s) { return s.rename(at("Bass", "Deep"), "../../x"); },
       "\"../../x\" can't be a preset name (no / \\ : or leading dot)", {}},
      {"move to root", [](DirStore& s) { return s.move_to(at("Bass", "Deep"), std::nullopt); },
       "ok",
       {"A.preset", "B.preset", "Bass", "Bass/Pad.preset", "Bass/pad.preset", "Deep.preset",
        "Keys"}},
      {"move into a folder", [](DirStore& s) { return s.move_to(at(std::nullopt, "A"), "Keys"); },
       "ok",
       {"B.preset", "Bass", "Bass/Deep.preset", "Bass/Pad.preset", "Bass/pad.preset", "Keys",
        "Keys/A.preset"}},
      {"move into a missing folder",
       [](DirStore& s) { return s.move_to(at(std::nullopt, "A"), "Missing"); },
       "no folder \"Missing\"", {}},
      {"move onto another", [](DirStore& s) { return s.move_to(at("Bass", "Pad"), " Bass"); },
       "ok", {}},
      {"move into a linked folder",
       [](DirStore& s) { return s.move_to(at(std::nullopt, "A"), "Out"); },
       "\"Out\" is not a folder", {}},
      {"move into a file", [](DirStore& s) { return s.move_to(at(std::nullopt, "A"), "B.preset"); },
       "\"B.preset\" is not a folder", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(root);
    for (const char* file : {"A.preset", "B.preset", "Bass/Deep.preset", "Bass/Pad.preset",
                             "Bass/pad.preset"}) {
      // Only names are compared afterwards, which is enough to catch an overwrite: if Pad replaced
      // pad, one of the two entries would be missing.
      put(root / file, file);
    }
    fs::create_directories(root / "Keys");
    // Taken before the link is added; the link is removed again before the comparison, so no
    // expected listing has to mention "Out".
    const auto before = listing(root);
    fs::create_directory_symlink(outside, root / "Out");
    // A new store for each row, so that nothing it may hold from the previous tree carries over.
    store = DirStore(root);

    EXPECT_EQ(outcome(row.op(store)), row.expected);
    // Removes the link itself and not the directory it points to, so the check on the outside
    // directory below still means something.
    fs::remove(root / "Out");
    EXPECT_EQ(listing(root), row.after.empty() ? before : row.after);
    EXPECT_EQ(listing(outside), std::vector<std::string>{"Secret.preset"});
  }
}

// Removing a missing preset is an error that names it, not a silent success. Removing the last
// preset in a folder leaves the empty folder behind.
TEST_F(DirStoreTest, RemoveAPreset) {
  SetUpStore();
  put(root / "Bass/Deep.preset", "x");
  EXPECT_EQ(outcome(store.remove(at("Bass", "Gone"))), "no preset \"Bass/Gone\"");
  EXPECT_EQ(outcome(store.remove(at(" Bass ", " Deep "))), "ok");
  EXPECT_EQ(listing(root), std::vector<std::string>{"Bass"});
}

// Uses the same table scheme as RenameAndMove. Removing a folder takes its presets with it. A link
// blocks its name for a new folder, yet it cannot be renamed or removed as one. The row that
// renames onto the empty Keys matters because a POSIX rename replaces an empty directory without
// an error, so the store has to refuse it beforehand.
TEST_F(DirStoreTest, FolderOperations) {
  // The message repeats the spelling that was passed in. The lower-case form is refused too, so
  // the root's name is matched without regard to case.
  const std::string ROOTS_NAME = "\"uncategorised\" is the root's name; choose another";
  const struct {
    const char* what;
    std::function<presets::StoreResult(DirStore&)> op;
    std::string expected;
    std::vector<std::string> after;
  } rows[] = {
      {"add", [](DirStore& s) { return s.add_folder(" Pads "); }, "ok",
       {"Bass", "Bass/Deep.preset", "Keys", "Pads"}},
      {"add existing", [](DirStore& s) { return s.add_folder("Bass"); },
       "a folder called \"Bass\" already exists", {}},
      {"add over a link", [](DirStore& s) { return s.add_folder("Out"); },
       "a folder called \"Out\" already exists", {}},
      {"add the root's name", [](DirStore& s) { return s.add_folder("uncategorised"); },
       ROOTS_NAME, {}},
      {"rename to itself", [](DirStore& s) { return s.rename_folder("Bass", "Bass"); }, "ok", {}},
      {"rename", [](DirStore& s) { return s.rename_folder("Bass", " Low "); }, "ok",
       {"Keys", "Low", "Low/Deep.preset"}},
      {"case-only rename", [](DirStore& s) { return s.rename_folder("Bass", "BASS"); }, "ok",
       {"BASS", "BASS/Deep.preset", "Keys"}},
      {"rename onto an empty folder", [](DirStore& s) { return s.rename_folder("Bass", "Keys"); },
       "a folder called \"Keys\" already exists", {}},
      {"rename to the root's name",
       [](DirStore& s) { return s.rename_folder("Bass", "uncategorised"); }, ROOTS_NAME, {}},
      {"rename a missing folder", [](DirStore& s) { return s.rename_folder("Nope", "X"); },
       "no folder \"Nope\"", {}},
      {"remove", [](DirStore& s) { return s.remove_folder("Bass"); }, "ok", {"Keys"}},
      {"remove a missing folder", [](DirStore& s) { return s.remove_folder("Nope"); },
       "no folder \"Nope\"", {}},
      {"remove a linked folder", [](DirStore& s) { return s.remove_folder("Out"); },
       "\"Out\" is not a folder", {}},
      {"rename a linked folder", [](DirStore& s) { return s.rename_folder("Out", "In"); },
       "\"Out\" is not a folder", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(root);
    put(root / "Bass/Deep.preset", "x");
    fs::create_directories(root / "Keys");
    const auto before = listing(root);
    fs::create_directory_symlink(outside, root / "Out");
    store = DirStore(root);

    EXPECT_EQ(outcome(row.op(store)), row.expected);
    fs::remove(root / "Out");
    EXPECT_EQ(listing(root), row.after.empty() ? before : row.after);
    EXPECT_EQ(listing(outside), std::vector<std::string>{"Secret.preset"});
  }
}

// The counterpart of the case-only rename above: here "bass" is a second, empty directory, which a
// plain POSIX rename would silently replace. The store must tell this apart from one folder
// changing its own case.
TEST_F(DirStoreTest, CaseOnlyFolderRenameKeepsAnotherFolder) {
  SetUpStore();
  put(root / "Bass/Deep.preset", "x");
  fs::create_directories(root / "bass");
  EXPECT_EQ(outcome(store.rename_folder("Bass", "bass")),
            "a folder called \"bass\" already exists");
  EXPECT_EQ(listing(root), (std::vector<std::string>{"Bass", "Bass/Deep.preset", "bass"}));
}

// Feeds in folder names that resolve to the root or to a place beyond it, and expects remove and
// rename to refuse both with the same text. The presets are put first because canonical_root needs
// a root that exists.
TEST_F(DirStoreTest, FolderOperationsNeverActOnTheRootOrOutsideIt) {
  SetUpStore();
  put(root / "Deep.preset", "x");
  put(root / "Bass/Deep.preset", "x");
  const auto before = listing(root);
  const std::string itself = " is the preset folder itself, not a folder in it";
  const std::string beyond = " is outside the preset folder ";
  // The first group resolves to the root, the second leaves it. The s suffix keeps "\0" as a text
  // of one character; without it the name would be empty. Error paths are shown as joined, with
  // ".." left in. An absolute name replaces the root when joined, so the last row expects the
  // outside path alone.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"", "\"\"" + itself},
      {".", "\".\"" + itself},
      {"Bass/..", "\"Bass/..\"" + itself},
      {"Bass/../", "\"Bass/../\"" + itself},
      {"\0"s, "\"\0\""s + itself},
      {"..", (root / "..").string() + beyond + canonical_root()},
      {"../../../outside", (root / "../../../outside").string() + beyond + canonical_root()},
      {outside.string(), outside.string() + beyond + canonical_root()},
  };
  for (const auto& [name, expected] : rows) {
    SCOPED_TRACE(name);
    EXPECT_EQ(outcome(store.remove_folder(name)), expected);
    // "Moved" is an acceptable new name, so the refusal can only come from the source name.
    EXPECT_EQ(outcome(store.rename_folder(name, "Moved")), expected);
    EXPECT_EQ(listing(root), before);
    EXPECT_EQ(listing(outside), std::vector<std::string>{"Secret.preset"});
  }
}

// A folder that is a link out of the root looks empty to read and exists, while operations that
// change something fail with an error. Putting Mine.preset first also creates the root, which the
// link and canonical_root both need.
TEST_F(DirStoreTest, ALinkedFolderLeadsNowhere) {
  SetUpStore();
  put(root / "Mine.preset", "mine");
  fs::create_directory_symlink(outside, root / "Out");
  const std::string beyond = (root / "Out").string() + " is outside the preset folder " +
                             canonical_root();

  EXPECT_EQ(store.read(at("Out", "Secret")), std::nullopt);
  EXPECT_FALSE(store.exists(at("Out", "Secret")));
  EXPECT_EQ(outcome(store.write(at("Out", "Deep"), "x")), beyond);
  EXPECT_EQ(outcome(store.remove(at("Out", "Secret"))), beyond);
  // Rename refuses with a different text from write, remove and move_to, so callers can't rely on
  // one message for a linked folder.
  EXPECT_EQ(outcome(store.rename(at("Out", "Secret"), "Stolen")), "\"Out\" is not a folder");
  EXPECT_EQ(outcome(store.move_to(at("Out", "Secret"), std::nullopt)), beyond);
  EXPECT_EQ(listing(outside), std::vector<std::string>{"Secret.preset"});
  EXPECT_EQ(contents(outside / "Secret.preset"), "secret");
}

TEST_F(DirStoreTest, ALinkAtATemporaryNameIsNeitherFollowedNorUsed) {
  SetUpStore();
  fs::create_directories(root);
  // The one name every write used to share, where a planted link once caught the text.
  fs::create_symlink(outside / "Secret.preset", root / ".Deep.preset.tmp");
  EXPECT_EQ(outcome(store.write(at(std::nullopt, "Deep"), "x")), "ok");
  EXPECT_EQ(contents(outside / "Secret.preset"), "secret");
  EXPECT_TRUE(fs::is_symlink(root / ".Deep.preset.tmp"));
  EXPECT_EQ(contents(root / "Deep.preset"), "x");
}

TEST_F(DirStoreTest, SystemErrorsNameThePathAndTheErrorNumber) {
  put(base / "file", "not a directory");
  store = DirStore(base / "file" / "presets");
  const std::string root_error =
      (base / "file" / "presets").string() + ": Not a directory (os error 20)";
  EXPECT_EQ(outcome(store.write(at(std::nullopt, "Deep"), "x")), root_error);
  EXPECT_EQ(outcome(store.add_folder("Bass")), root_error);
  EXPECT_EQ(store.tree(), (std::vector<presets::Folder>{presets::Folder{}}));

  SetUpStore();
  fs::create_directories(root / "Deep.preset");
  EXPECT_EQ(outcome(store.write(at(std::nullopt, "Deep"), "x")),
            (root / "Deep.preset").string() + ": Is a directory (os error 21)");
  EXPECT_EQ(listing(root), (std::vector<std::string>{".Deep.preset.*.tmp", "Deep.preset"}))
      << "a failed rename keeps the text";
}

// Numbering starts at 2 and ignores case: "new folder 2" takes the name "New Folder 2", so the
// first free one is "New Folder 3".
TEST_F(DirStoreTest, CreateFolderSkipsTakenNames) {
  SetUpStore();
  fs::create_directories(root / "New Folder");
  fs::create_directories(root / "new folder 2");
  // On failure value_or supplies a text that cannot match, so the test reports a mismatch.
  EXPECT_EQ(store.create_folder().value_or("failed"), "New Folder 3");
  EXPECT_TRUE(fs::is_directory(root / "New Folder 3"));
}

TEST_F(DirStoreTest, OpeningRemovesOnlyStaleTemporariesOfItsOwn) {
  const struct {
    const char* path;
    int age_seconds;
    bool removed;
  } rows[] = {
      {".Lead.preset.tmp", 120, true},
      {".Lead.preset.k3j9x2ab.tmp", 120, true},
      {"Bass/.Deep.preset.0a1b2c3d.tmp", 120, true},
      {".Fresh.preset.k3j9x2ab.tmp", 5, false},
      {".Lead.preset.K3J9X2AB.tmp", 120, false},
      {".Lead.preset.short.tmp", 120, false},
      {".notes.tmp", 120, false},
      {"Lead.preset.tmp", 120, false},
      {"Lead.preset", 120, false},
      {".preset.tmp", 120, false},
  };
  fs::create_directories(root);
  const auto now = fs::file_time_type::clock::now();
  for (const auto& row : rows) {
    put(root / row.path, "text");
    fs::last_write_time(root / row.path, now - std::chrono::seconds(row.age_seconds));
  }
  // A linked folder leads out of the root: what lies there is not the store's to remove.
  put(outside / ".Old.preset.tmp", "theirs");
  fs::last_write_time(outside / ".Old.preset.tmp", now - std::chrono::minutes(5));
  fs::create_directory_symlink(outside, root / "Out");

  SetUpStore();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(fs::exists(root / row.path), !row.removed);
  }
  EXPECT_TRUE(fs::exists(outside / ".Old.preset.tmp"));
}

TEST_F(DirStoreTest, AKilledImportsThousandsOfTemporariesGoOverAFewOpenings) {
  fs::create_directories(root / "Bass");
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (int i = 0; i < 1500; ++i) {
    const fs::path file = root / (i % 2 ? "Bass" : "") / (".P" + std::to_string(i) + ".preset.tmp");
    put(file, "x");
    fs::last_write_time(file, old);
  }
  const auto hidden_left = [&] {
    return std::ranges::count_if(listing(root), [](const std::string& entry) { return entry.find("/.") != std::string::npos || entry.starts_with('.'); });
  };
  SetUpStore();
  EXPECT_EQ(hidden_left(), 500);
  SetUpStore();
  EXPECT_EQ(hidden_left(), 0);
}

TEST_F(DirStoreTest, ReadsOnlyRegularFilesWithinTheImportLimit) {
  SetUpStore();
  put(root / "Pad.preset", "pad");
  put(root / "Bass/Deep.preset", "deep");
  put(root / "Latin.preset", "caf\xE9");
  const auto sized = [&](const char* name, size_t size) {
    put(root / name, "");
    fs::resize_file(root / name, size);
  };
  sized("AtLimit.preset", presets::IMPORT_FILE_LIMIT);
  sized("Huge.preset", presets::IMPORT_FILE_LIMIT + 1);
  ASSERT_EQ(::mkfifo((root / "Pipe.preset").c_str(), 0666), 0);
  fs::create_directories(root / "Dir.preset");

  using Reason = std::optional<std::string>;
  const struct {
    presets::PresetPath path;
    std::expected<std::string, Reason> expected;
  } rows[] = {
      {at(std::nullopt, "Pad"), "pad"},
      {at("Bass", "Deep"), "deep"},
      {at(std::nullopt, "AtLimit"), std::string(presets::IMPORT_FILE_LIMIT, '\0')},
      {at(std::nullopt, "Huge"), std::unexpected(Reason("it is larger than 16 MiB"))},
      {at(std::nullopt, "Pipe"), std::unexpected(Reason("it isn't a regular file"))},
      {at(std::nullopt, "Dir"), std::unexpected(Reason("Is a directory (os error 21)"))},
      {at(std::nullopt, "Latin"), std::unexpected(Reason("the file is not UTF-8 text"))},
      {at(std::nullopt, "Gone"), std::unexpected(Reason())},
      {at("Nowhere", "Pad"), std::unexpected(Reason())},
      {at(std::nullopt, ".hidden"), std::unexpected(Reason())},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path.to_string());
    const presets::ReadResult text = store.read_checked(row.path);
    EXPECT_EQ(text.has_value(), row.expected.has_value());
    if (text && row.expected) {
      EXPECT_TRUE(*text == *row.expected) << "the text differs";
    } else if (!text && !row.expected) {
      EXPECT_EQ(text.error(), row.expected.error());
    }
    EXPECT_EQ(store.read(row.path).has_value(), row.expected.has_value());
  }
}

}  // namespace
}  // namespace orvane::native
