// The preset browser in a real window: the gallery in orvane-host gui over a preset folder
// of the test's own, driven with xdotool. A person finds, loads, renames, files, deletes and
// saves presets through it, and every step shows on disk and on screen. Import and export
// go through the desktop portal's file chooser, here a fake one on a bus of the test's own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

#include "editor/ui/lettering.h"
#include "gallery/layout.h"
#include "host/gui/gallery_fixture.h"
#include "host/gui/gui_run.h"
#include "support/session_bus.h"

namespace gallery_browser_test {

namespace fs = std::filesystem;
namespace core = orvane::core;
using namespace orvane::host::testing;
using gallery::Slot;
using ::testing::Contains;
using ::testing::HasSubstr;

// The browser on the 760 x 200 gallery: 520 wide, 184 high (8 spare above and below),
// centred; its places column is 170 wide.
constexpr core::Rect BROWSER{120, 8, 520, 184};
constexpr float PLACES_X = 209;  // the middle of the places column
constexpr float PRESETS_X = 398; // well left of a preset row's dots
// The middle of row `r` of either list: rows are 18 high from 3 below the lists' top at 35.
constexpr float row(int r) { return 35 + 3 + 18 * r + 9; }
// The places rows over the seeded folders.
enum Places { UserHeading, Uncategorised, Bass, Keys };

std::string preset_text(std::string_view name, std::string_view values) {
  return fmt::format("# orvane preset\nformat = 1\nname = {}\nproduct = Orvane Gallery\nversion = 0.3.1\n{}", name, values);
}

class GalleryBrowser : public GalleryEditor {
 protected:
  void SetUp() override {
    GalleryEditor::SetUp();
    put("Glass", "p1 = -6\n");
    put("Bass/Deep", "p1 = 3\n");
    put("Bass/Warm Pad", "p1 = -3\np9 = 40\n");
    put("Keys/Bell", "p9 = 10\n");
  }
  void put(const std::string& relative, std::string_view values) {
    std::ofstream(presets / (relative + ".preset")) << preset_text(fs::path(relative).filename().string(), values);
  }
  // The middle of footer button `label`: the buttons sit right-aligned in the bottom strip,
  // each its label's width plus 16, four apart, in this order.
  static core::Point footer(std::string_view label) {
    const std::vector<std::string> labels{"Export", "Import", "Random", "Init", "Save", "Save As\u2026"};
    const auto lettering = orvane::editor::Lettering::shared();
    float right = BROWSER.x + BROWSER.w - 1;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
      const float natural = lettering.width(*it, orvane::editor::TEXT_SIZE, 1.0f) + 16;
      right -= natural + 4;
      if (*it == label) return {right + natural / 2, BROWSER.y + BROWSER.h - 15};
    }
    ADD_FAILURE() << "no footer button " << label;
    return {};
  }
  bool press_footer(std::string_view label) {
    const core::Point p = footer(label);
    return click(p.x, p.y);
  }
  // A drag with the primary button from one logical point to another, in steps.
  bool drag(core::Point from, core::Point to) {
    if (!at(from.x, from.y, {"mousedown", "1"})) return false;
    for (int i = 1; i <= 4; ++i) {
      const float t = static_cast<float>(i) / 4;
      if (!at(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)) return false;
    }
    return xdotool({"mouseup", "1"}) && settle();
  }
};

TEST_F(GalleryBrowser, APersonManagesPresetsCompletely) {
  Open o = open_at(1.0f);
  ASSERT_TRUE(at(700, 195));
  const core::Image closed = part(o, BROWSER);
  ASSERT_TRUE(click(Slot::Preset));
  const core::Image opened = part(o, BROWSER);
  EXPECT_FALSE(same(opened, closed)) << "the browser opened";
  shoot(o, "browser");

  // Searching finds Warm Pad in Bass from the root; a double click loads it.
  ASSERT_TRUE(type(" PAD "));
  shoot(o, "browser-search");
  ASSERT_TRUE(at(PRESETS_X, row(0), {"click", "--repeat", "2", "--delay", "80", "1"}));
  EXPECT_THAT(o.host->lines(), Contains(HasSubstr("value 9 Drive 40")));

  // Clearing the search returns to the place the browser showed, the root; Bass lists
  // Deep and Warm Pad.
  ASSERT_TRUE(keys({"ctrl+a", "BackSpace"}));
  ASSERT_TRUE(click(PLACES_X, row(Bass)));
  const core::Image bass_place = part(o, BROWSER);

  // Rename Deep inline from its menu.
  ASSERT_TRUE(at(PRESETS_X, row(0), {"click", "3"}));
  ASSERT_TRUE(click(PRESETS_X + 40, row(0) + 3));  // "Rename", the menu's first row
  ASSERT_TRUE(keys({"ctrl+a"}));
  ASSERT_TRUE(type("Sub"));
  ASSERT_TRUE(keys({"Return"}));
  EXPECT_TRUE(fs::exists(presets / "Bass" / "Sub.preset"));
  EXPECT_FALSE(fs::exists(presets / "Bass" / "Deep.preset"));
  EXPECT_FALSE(same(part(o, BROWSER), bass_place)) << "the row shows the new name";

  // "+ New Folder" makes a folder and names it at once.
  ASSERT_TRUE(click(PLACES_X, row(4)));
  EXPECT_TRUE(fs::is_directory(presets / "New Folder"));
  ASSERT_TRUE(keys({"ctrl+a"}));
  ASSERT_TRUE(type("Leads"));
  ASSERT_TRUE(keys({"Return"}));
  EXPECT_TRUE(fs::is_directory(presets / "Leads"));
  EXPECT_FALSE(fs::exists(presets / "New Folder"));

  // Drag Sub from Bass onto Leads (places: USER, Uncategorised, Bass, Keys, Leads).
  ASSERT_TRUE(click(PLACES_X, row(Bass)));
  ASSERT_TRUE(drag({PRESETS_X, row(0)}, {PLACES_X, row(4)}));
  EXPECT_TRUE(fs::exists(presets / "Leads" / "Sub.preset"));
  EXPECT_FALSE(fs::exists(presets / "Bass" / "Sub.preset"));

  // Delete it from its menu, after the confirmation; the browser followed it to Leads.
  ASSERT_TRUE(at(PRESETS_X, row(0), {"click", "3"}));
  ASSERT_TRUE(click(PRESETS_X + 40, row(0) + 3 + 2 * 18));  // "Delete"
  shoot(o, "browser-delete");
  EXPECT_TRUE(fs::exists(presets / "Leads" / "Sub.preset")) << "nothing goes before the confirmation";
  ASSERT_TRUE(keys({"Return"}));
  EXPECT_FALSE(fs::exists(presets / "Leads" / "Sub.preset"));

  // Save As proposes the loaded preset's name and folder.
  ASSERT_TRUE(press_footer("Save As\u2026"));
  ASSERT_TRUE(type("Fresh"));
  ASSERT_TRUE(keys({"Return"}));
  EXPECT_TRUE(fs::exists(presets / "Bass" / "Fresh.preset"));

  // The close box closes it, and the faceplate is back.
  ASSERT_TRUE(click(BROWSER.x + BROWSER.w - 14, BROWSER.y + 14));
  ASSERT_TRUE(at(700, 195));
  EXPECT_FALSE(same(part(o, BROWSER), opened));
  ASSERT_EQ(close(o), 0);
}

// The browser with a menu open at zoom 1 and 2, saved when $GALLERY_SHOTS names a folder.
TEST_F(GalleryBrowser, PicturesAtZoomOneAndTwo) {
  for (const float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    Open o = open_at(zoom);
    ASSERT_TRUE(click(Slot::Preset));
    ASSERT_TRUE(click(PLACES_X, row(Bass)));
    ASSERT_TRUE(at(PRESETS_X, row(1)));
    shoot(o, "browser-hover");
    ASSERT_TRUE(press_footer("Export"));
    shoot(o, "browser-export-menu");
    ASSERT_TRUE(keys({"Escape", "Escape"}));
    ASSERT_EQ(close(o), 0);
  }
}

// The gallery on a private session bus whose file chooser is the tests' fake portal: it
// answers with the line of the file `answers` and records every call in `record`.
class GalleryDialogs : public GalleryBrowser {
 protected:
  void SetUp() override {
    GalleryBrowser::SetUp();
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start (scripts/setup.sh installs it)";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    answer_with("cancel");
    portal = std::make_unique<Child>(
        std::vector<std::string>{FAKE_PORTAL_PATH, bus.address(), answers.string(), record.string()}, true);
    ASSERT_EQ(portal->line(10s), "ready");
  }
  void TearDown() override {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    GalleryBrowser::TearDown();
  }
  void answer_with(const std::string& line) { std::ofstream(answers) << line << '\n'; }
  void choose(const fs::path& file) { answer_with("choose file://" + file.string()); }
  size_t calls() const {
    std::ifstream in(record);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // Waits up to five seconds for `done`.
  template <typename F>
  static bool eventually(F done) {
    for (int i = 0; i < 100 && !done(); ++i) std::this_thread::sleep_for(50ms);
    return done();
  }

  orvane::test_support::SessionBus bus;
  std::unique_ptr<Child> portal;
  fs::path answers = dir / "answers";
  fs::path record = dir / "record";
};

TEST_F(GalleryDialogs, ImportAndExportGoThroughThePortalWithoutBlockingTheEditor) {
  Open o = open_at(1.0f);
  ASSERT_TRUE(click(Slot::Preset));

  // Export every user preset as one library; the export menu opens above its button.
  const fs::path bank = dir / "All.presetbank";
  choose(bank);
  const core::Point export_button = footer("Export");
  ASSERT_TRUE(click(export_button.x, export_button.y));
  ASSERT_TRUE(click(export_button.x, export_button.y - 10 - 42 + 3 + 18 + 9));  // "All user presets…"
  ASSERT_TRUE(eventually([&] { return fs::exists(bank); }));
  std::string text;
  ASSERT_TRUE(eventually([&] {
    std::ifstream in(bank);
    text.assign(std::istreambuf_iterator<char>(in), {});
    return text.find("[Keys/Bell]") != std::string::npos;
  })) << text;
  EXPECT_TRUE(text.starts_with("# orvane preset library")) << text;

  // Import it back after Keys went: Bell returns.
  fs::remove_all(presets / "Keys");
  choose(bank);
  ASSERT_TRUE(press_footer("Import"));
  EXPECT_TRUE(eventually([&] { return fs::exists(presets / "Keys" / "Bell.preset"); }));

  // A preset file loads its values.
  const fs::path lead = dir / "Lead.preset";
  std::ofstream(lead) << preset_text("Lead", "p9 = 70\n");
  choose(lead);
  ASSERT_TRUE(press_footer("Import"));
  EXPECT_THAT(o.host->lines(), Contains(HasSubstr("value 9 Drive 70")));

  // While a dialog is open a second press opens none, and the editor keeps working.
  answer_with("hold");
  const size_t before = calls();
  ASSERT_TRUE(press_footer("Import"));
  ASSERT_TRUE(eventually([&] { return calls() == before + 1; }));
  ASSERT_TRUE(press_footer("Import"));
  const core::Image held = part(o, BROWSER);
  ASSERT_TRUE(type("bell"));
  EXPECT_FALSE(same(part(o, BROWSER), held)) << "the search took typing while the dialog was open";
  EXPECT_EQ(calls(), before + 1);

  // Cancelling loads nothing; the next press opens a dialog again.
  answer_with("cancel");
  EXPECT_TRUE(o.host->lines().empty());
  ASSERT_TRUE(press_footer("Import"));
  EXPECT_TRUE(eventually([&] { return calls() == before + 2; }));
  ASSERT_EQ(close(o), 0);
}

}  // namespace gallery_browser_test
