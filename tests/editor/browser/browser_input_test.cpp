// The preset browser driven through the editor view: clicks and drags on its lists, its
// menus, name fields and confirmations, the footer's buttons, the keyboard, and every
// message of the store reaching the status line.

#include <gtest/gtest.h>

#include <fstream>

#include "presets/import_file.h"
#include "presets/library.h"
#include "support/browser_fixture.h"

namespace orvane::editor::view_test {
namespace browser_input_test {

using Labels = std::vector<std::string>;
using Tag = core::Key::Tag;

constexpr core::Size SURFACE{1290, 150};

// Its helpers are public for the table rows' actions.
class BrowserInput : public BrowserTest {
 public:
  // Presses on `from`, moves by `by` and releases there.
  void drag(ViewDriver& driver, Point from, Point to) {
    driver.send(press(from, now += 50));
    driver.send(move({from.x + 6, from.y}, now += 10));
    driver.send(move(to, now += 10));
    driver.send(release(to, now += 10));
  }
  // Opens the context menu of the row at `row` with the secondary button and clicks its item `item` of `items`.
  void menu(ViewDriver& driver, Point row, size_t items, size_t item) {
    click(driver, row, core::Button::right());
    ASSERT_EQ(driver.view.panel_count(), 2u) << "a menu";
    choose(driver, row, items, item);
  }
  // Clicks item `item` of a menu of `items` rows opened at `at`.
  void choose(ViewDriver& driver, Point at, size_t items, size_t item) {
    const core::Rect r = menu_rect(at, items, SURFACE);
    click(driver, {r.x + 20, r.y + 3 + 18.0f * static_cast<float>(item) + 9});
  }
};

TEST_F(BrowserInput, AShortPressLoadsAndALongerOneDragsWithoutLoading) {
  put(std::nullopt, "Deep");
  folder("Keys");
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  const Point deep = shown(driver, browser.presets_list(), "Deep");

  driver.send(press(deep, now += 50));
  driver.send(move({deep.x + 3, deep.y}, now += 10));
  EXPECT_FALSE(browser.dragging()) << "3 units is not a drag";
  driver.send(release({deep.x + 3, deep.y}, now += 10));
  EXPECT_EQ(state->preset().name(), "Deep");
  EXPECT_EQ(state->preset().place(), PresetPlace{UserPlace{}});

  state->preset().forget();
  const Point keys = shown(driver, browser.places_list(), "   Keys");
  driver.send(press(deep, now += 50));
  driver.send(move({deep.x, deep.y + 5}, now += 10));
  EXPECT_TRUE(browser.dragging()) << "5 units is";
  driver.send(move(keys, now += 10));
  driver.send(release(keys, now += 10));
  EXPECT_FALSE(browser.dragging());
  EXPECT_EQ(state->preset().name(), std::nullopt) << "a drag loads nothing";
  EXPECT_EQ(stored(), (Labels{"Keys/Deep"}));
  EXPECT_EQ(browser.place(), Place::folder("Keys")) << "the browser follows the preset";
  EXPECT_EQ(preset_labels(browser), (Labels{"Deep"}));
}

TEST_F(BrowserInput, DropsOnAnythingButAnotherUserPlaceMoveNothing) {
  put("Bass", "Deep");
  folder("Keys");
  current("Deep", UserPlace{"Bass"});
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  struct Row {
    const char* name;
    std::string place_row;
  } rows[] = {{"its own folder", "   Bass"}, {"+ New Folder", "   + New Folder"}, {"a heading", "USER"}, {"outside the places", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Point to = row.place_row.empty() ? Point{800, 60} : shown(driver, browser.places_list(), row.place_row);
    drag(driver, shown(driver, browser.presets_list(), "Deep"), to);
    EXPECT_EQ(stored(), (Labels{"Bass/Deep"}));
    EXPECT_EQ(browser.place(), Place::folder("Bass"));
    EXPECT_EQ(state->preset().place(), PresetPlace{UserPlace{"Bass"}});
    EXPECT_EQ(driver.view.panel_count(), 1u) << "and opens nothing";
  }
}

TEST_F(BrowserInput, StoreMessagesReachTheStatusLine) {
  struct Row {
    const char* name;
    std::function<void(BrowserInput&, ViewDriver&, PresetBrowser&)> act;
    std::string message;
    Labels stored;
  } rows[] = {
      {"dropped where the name is taken",
       [](BrowserInput& t, ViewDriver& d, PresetBrowser& b) {
         t.drag(d, t.shown(d, b.presets_list(), "Deep"), t.shown(d, b.places_list(), "   Bass"));
       },
       "a preset called \"Bass/Deep\" already exists",
       {"Deep", "Pad", "Bass/Deep"}},
      {"moved where the name is taken",
       [](BrowserInput& t, ViewDriver& d, PresetBrowser& b) {
         const Point deep = t.shown(d, b.presets_list(), "Deep");
         t.menu(d, deep, 3, 1);
         t.choose(d, deep, 1, 0);
       },
       "a preset called \"Bass/Deep\" already exists",
       {"Deep", "Pad", "Bass/Deep"}},
      {"renamed to a name that is taken",
       [](BrowserInput& t, ViewDriver& d, PresetBrowser& b) {
         t.menu(d, t.shown(d, b.presets_list(), "Deep"), 3, 0);
         t.type(d, "Pad");
         t.key(d, Tag::Enter);
         EXPECT_EQ(d.view.panel_count(), 2u) << "the field stays for another name";
       },
       "a preset called \"Pad\" already exists",
       {"Deep", "Pad", "Bass/Deep"}},
      {"deleted",
       [](BrowserInput& t, ViewDriver& d, PresetBrowser& b) {
         t.menu(d, t.shown(d, b.presets_list(), "Deep"), 3, 2);
         t.key(d, Tag::Enter);
       },
       "Deleted \u201cDeep\u201d",
       {"Pad", "Bass/Deep"}},
      {"unreadable as a preset",
       [](BrowserInput& t, ViewDriver& d, PresetBrowser& b) {
         std::ofstream(t.root / "Deep.preset") << "[not a preset";
         t.click(d, t.shown(d, b.presets_list(), "Deep"));
       },
       "\u201cDeep\u201d: " + model::Preset::parse("[not a preset").error(),
       {"Deep", "Pad", "Bass/Deep"}},
      {"read after it went",
       [](BrowserInput& t, ViewDriver& d, PresetBrowser& b) {
         fs::remove(t.root / "Deep.preset");
         t.click(d, t.shown(d, b.presets_list(), "Deep"));
       },
       "\u201cDeep\u201d has gone",
       {"Pad", "Bass/Deep"}},
      {"larger than any preset",
       [](BrowserInput& t, ViewDriver& d, PresetBrowser& b) {
         fs::resize_file(t.root / "Deep.preset", presets::IMPORT_FILE_LIMIT + 1);
         t.click(d, t.shown(d, b.presets_list(), "Deep"));
       },
       "\u201cDeep\u201d: it is larger than 16 MiB",
       {"Deep", "Pad", "Bass/Deep"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(root);
    put(std::nullopt, "Deep");
    put(std::nullopt, "Pad");
    put("Bass", "Deep");
    ViewDriver driver(*state);
    PresetBrowser& browser = open(driver);
    row.act(*this, driver, browser);
    tick(driver);
    EXPECT_EQ(status(browser), row.message);
    EXPECT_EQ(stored(), row.stored);
  }
}

TEST_F(BrowserInput, ExportingAllWithNoUserPresetsSaysSo) {
  auto io = std::make_shared<FakeIo>();
  state->preset().attach_io(io);
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  const Point button = footer(browser, "Export");
  click(driver, button);
  ASSERT_EQ(driver.view.panel_count(), 2u);
  const core::Rect menu = export_menu_rect(browser.footer_button(0), SURFACE);
  click(driver, {menu.x + 20, menu.y + 3 + 18 + 9});
  tick(driver);
  EXPECT_EQ(status(browser), "No user presets to export");
  EXPECT_TRUE(io->exports.empty());

  put("Bass", "Deep");
  click(driver, button);
  click(driver, {menu.x + 20, menu.y + 3 + 18 + 9});
  click(driver, button);
  click(driver, {menu.x + 20, menu.y + 3 + 9});
  ASSERT_EQ(io->exports.size(), 2u);
  EXPECT_EQ(io->exports[0].first, "User presets.presetbank");
  EXPECT_TRUE(presets::is_library(io->exports[0].second));
  EXPECT_EQ(io->exports[1], (std::pair{std::string("Init.preset"), state->preset().current_preset_text(state->model()).second}));
}

TEST_F(BrowserInput, FolderDeletionAsksWithTheNumberOfPresets) {
  folder("Empty");
  put("One", "Deep");
  put("Two", "A");
  put("Two", "B");
  const MenuContext context{std::make_shared<base::RefCell<Shared>>(std::make_unique<Shared>()), {385, 8, 520, 134},
                            SURFACE, 170};
  context.shared->borrow_mut()->store = std::make_unique<presets::SharedStore>(*state->preset().store());
  struct Row {
    const char* folder;
    const char* question;
  } rows[] = {
      {"Empty", "Delete \u201cEmpty\u201d?"},
      {"One", "Delete \u201cOne\u201d and its preset?"},
      {"Two", "Delete \u201cTwo\u201d and its 2 presets?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder);
    const auto dialog = folder_delete(context, row.folder);
    EXPECT_EQ(dialog->message, row.question);
    EXPECT_EQ(dialog->confirm_label, "Delete");
    EXPECT_EQ(dialog->rect(), (core::Rect{515, 38, 260, 74})) << "centred over the browser";
  }
  EXPECT_EQ(preset_delete(context, {"Deep", Place::folder("One")})->message, "Delete \u201cDeep\u201d?");
}

TEST_F(BrowserInput, DeletingTheCurrentPresetsFolderKeepsItLoadedByNameAndShowsTheRoot) {
  put("Bass", "Deep");
  current("Deep", UserPlace{"Bass"});
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  menu(driver, shown(driver, browser.places_list(), "   Bass"), 2, 1);
  key(driver, Tag::Enter);
  tick(driver);
  EXPECT_EQ(driver.view.panel_count(), 1u);
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(state->preset().name(), "Deep");
  EXPECT_EQ(state->preset().place(), std::nullopt) << "only the name is known now";
  EXPECT_EQ(browser.place(), Place::root());
  EXPECT_EQ(status(browser), "Deleted \u201cBass\u201d");
}

TEST_F(BrowserInput, NewFolderIsNamedInPlaceAndTheBrowserFollowsIt) {
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  for (const char* made : {"New Folder", "New Folder 2"}) {
    SCOPED_TRACE(made);
    click(driver, shown(driver, browser.places_list(), "   + New Folder"));
    ASSERT_EQ(driver.view.panel_count(), 2u) << "the name field, at once";
    EXPECT_TRUE(driver.view.takes_text());
    EXPECT_EQ(browser.place(), Place::folder(made));
    key(driver, Tag::Enter);
    EXPECT_EQ(driver.view.panel_count(), 1u) << "the same name is fine";
  }
  click(driver, shown(driver, browser.places_list(), "   + New Folder"));
  type(driver, " Drums ");
  key(driver, Tag::Enter);
  tick(driver);
  EXPECT_EQ(browser.place(), Place::folder("Drums"));
  EXPECT_EQ(place_labels(browser),
            (Labels{"USER", "   Uncategorised", "   Drums", "   New Folder", "   New Folder 2", "   + New Folder"}));
}

TEST_F(BrowserInput, RenamingTheCurrentPresetOrItsFolderRenamesItInTheEditor) {
  put("Bass", "Deep");
  current("Deep", UserPlace{"Bass"});
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  menu(driver, shown(driver, browser.presets_list(), "Deep"), 3, 0);
  type(driver, "  Deeper ");
  key(driver, Tag::Enter);
  EXPECT_EQ(state->preset().name(), "Deeper");
  menu(driver, shown(driver, browser.places_list(), "   Bass"), 2, 0);
  type(driver, "Low");
  key(driver, Tag::Enter);
  tick(driver);
  EXPECT_EQ(state->preset().place(), PresetPlace{UserPlace{"Low"}});
  EXPECT_EQ(browser.place(), Place::folder("Low")) << "the current place, followed";
  EXPECT_EQ(stored(), (Labels{"Low/Deeper"}));
  EXPECT_EQ(browser.presets_list().selected, 0u);
}

TEST_F(BrowserInput, SecondaryPressesOpenMenusOnlyOnUserPresetsAndFolders) {
  with_factory({{"Pads", "Warm"}}, root);
  put(std::nullopt, "Deep");
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  ASSERT_EQ(browser.place(), Place::factory("Pads"));
  struct Row {
    const char* name;
    bool places;
    const char* label;
  } rows[] = {
      {"a factory preset", false, "Warm"},
      {"a factory category", true, "   Pads"},
      {"Uncategorised", true, "   Uncategorised"},
      {"a heading", true, "USER"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    click(driver, shown(driver, row.places ? browser.places_list() : browser.presets_list(), row.label),
          core::Button::right());
    EXPECT_EQ(driver.view.panel_count(), 1u) << "no menu";
  }
  click(driver, shown(driver, browser.presets_list(), "Warm"));
  EXPECT_EQ(state->preset().name(), "Warm");
  EXPECT_EQ(state->preset().place(), PresetPlace{FactoryPlace{"Pads"}});
  // On a user preset the dots take any button.
  click(driver, shown(driver, browser.places_list(), "   Uncategorised"));
  const core::Rect deep = browser.presets_list().row_rect(0);
  click(driver, {deep.x + deep.w - 19, deep.y + 9}, core::Button::middle());
  EXPECT_EQ(driver.view.panel_count(), 2u);
}

TEST_F(BrowserInput, AHeadingIsNeverSelected) {
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  const Point user = shown(driver, browser.places_list(), "USER");
  driver.send(press(user, now += 50));
  EXPECT_EQ(browser.places_list().selected, 1u) << "Uncategorised, still";
  driver.send(release({user.x, user.y + 40}, now += 10));
  EXPECT_EQ(browser.places_list().selected, 1u);
  click(driver, user);
  EXPECT_EQ(browser.places_list().selected, 1u);
  EXPECT_EQ(browser.place(), Place::root());
}

TEST_F(BrowserInput, SaveAndSaveAs) {
  put("Bass", "Deep");
  struct Row {
    const char* name;
    std::optional<PresetPlace> origin;
    const char* button;
    size_t panels;
    Labels stored;
  } rows[] = {
      {"Save in place", UserPlace{"Bass"}, "Save", 1, {"Bass/Deep"}},
      {"Save on a factory preset asks where", FactoryPlace{"Pads"}, "Save", 2, {"Deep", "Bass/Deep"}},
      {"Save As on a preset of Bass proposes Bass", UserPlace{"Bass"}, "Save As\u2026", 2, {"Bass/Deep"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    current("Deep", row.origin);
    state->preset().clear_notice();
    ViewDriver driver(*state);
    PresetBrowser& browser = open(driver);
    click(driver, footer(browser, row.button));
    EXPECT_EQ(driver.view.panel_count(), row.panels);
    // Enter saves the proposed name in the proposed folder, replacing with a confirmation.
    for (int i = 0; i < 3 && driver.view.panel_count() > 1; ++i) key(driver, Tag::Enter);
    EXPECT_EQ(driver.view.panel_count(), 1u);
    EXPECT_EQ(stored(), row.stored);
    EXPECT_EQ(state->preset().notice(), "Saved \u201cDeep\u201d");
    tick(driver);
    EXPECT_EQ(status(browser), "Saved \u201cDeep\u201d") << "the notice, copied";
    fs::remove(root / "Deep.preset");
  }
}

TEST_F(BrowserInput, FooterButtons) {
  auto io = std::make_shared<FakeIo>();
  io->sharing = true;
  state->preset().attach_io(io);
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  click(driver, footer(browser, "Import"));
  EXPECT_EQ(io->imports, 1);
  click(driver, footer(browser, "Share"));
  EXPECT_EQ(status(browser), "Link copied");
  EXPECT_EQ(io->shared, (Labels{state->preset().current_preset_text(state->model()).second}));
  io->share_failure = "no link service";
  click(driver, footer(browser, "Share"));
  EXPECT_EQ(status(browser), "no link service");
  click(driver, footer(browser, "Random"));
  EXPECT_EQ(state->preset().name(), "Random");
  EXPECT_EQ(status(browser), std::nullopt);
  click(driver, footer(browser, "Init"));
  EXPECT_EQ(state->preset().name(), std::nullopt);
}

TEST_F(BrowserInput, KeysMoveInThePresetListAndTypeIntoTheSearch) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) put(std::nullopt, name);
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  key(driver, Tag::ArrowDown);
  key(driver, Tag::ArrowDown);
  key(driver, Tag::Enter);
  EXPECT_EQ(state->preset().name(), "Beta");
  type(driver, "ga");
  EXPECT_EQ(browser.search().text(), "ga");
  EXPECT_EQ(preset_labels(browser), (Labels{"Gamma  \u00b7  User \u00b7 Uncategorised"}));
  key(driver, Tag::ArrowDown);
  key(driver, Tag::Enter);
  EXPECT_EQ(state->preset().name(), "Gamma");
  driver.send({RawKind::Key{core::Key::of_char('x'), {}, false}, now += 10});
  EXPECT_EQ(browser.search().text(), "ga") << "releases do nothing";
  key(driver, Tag::Escape);
  EXPECT_EQ(driver.view.panel_count(), 0u);
}

}  // namespace browser_input_test
}  // namespace orvane::editor::view_test
