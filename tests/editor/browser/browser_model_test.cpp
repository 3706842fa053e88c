// The preset browser's model: the rows it builds from the store and the factory list,
// where it opens, its search, its geometry and place on a surface, where its menus open,
// and how it catches up with the editor and with changes behind its back.

#include <gtest/gtest.h>

#include <cmath>

#include "base/utf8.h"
#include "support/browser_fixture.h"

namespace orvane::editor::view_test {
namespace browser_model_test {

using Labels = std::vector<std::string>;

class BrowserModel : public BrowserTest {
 protected:
  // A browser straight on the editor's store, at `rect` over a large surface.
  std::unique_ptr<PresetBrowser> make(core::Rect rect = {0, 0, 520, 320}) {
    return std::make_unique<PresetBrowser>(rect, core::Size{1290, 600},
                                           std::make_unique<presets::SharedStore>(*state->preset().store()),
                                           state->preset().factory(), *state);
  }
};

TEST_F(BrowserModel, PlacesColumnAndTheFirstPlace) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> factory;
    std::vector<std::string> folders;
    Labels labels;
    Place opens_on;
  } rows[] = {
      {"an empty store", {}, {}, {"USER", "   Uncategorised", "   + New Folder"}, Place::root()},
      {"folders in the store's order",
       {},
       {"keys", "Bass"},
       {"USER", "   Uncategorised", "   Bass", "   keys", "   + New Folder"},
       Place::root()},
      {"categories in order of first appearance",
       {{"Pads", "Warm"}, {"Leads", "Saw"}, {"Pads", "Glass"}},
       {"Bass"},
       {"FACTORY", "   Pads", "   Leads", "USER", "   Uncategorised", "   Bass", "   + New Folder"},
       Place::factory("Pads")},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    with_factory(row.factory, root / std::to_string(n++));
    for (const std::string& name : row.folders) folder(name);
    auto browser = make();
    EXPECT_EQ(place_labels(*browser), row.labels);
    EXPECT_EQ(browser->place(), row.opens_on) << "no current preset: the first category, else the root";
    for (size_t i = 0; i < row.labels.size(); ++i) {
      const bool heading = !row.labels[i].starts_with("   ");
      EXPECT_EQ(i < browser->places_list().dim_rows.size() && browser->places_list().dim_rows[i], heading) << i;
    }
  }
}

TEST_F(BrowserModel, OpensOnTheCurrentPresetWithItSelectedInTheMiddle) {
  for (const char* name : {"01", "02", "03", "04", "Deep", "P1", "P2", "P3", "P4", "P5"}) put("Bass", name);
  put(std::nullopt, "Deep");
  folder("Keys");
  struct Row {
    const char* name;
    std::optional<std::string> preset;
    std::optional<PresetPlace> origin;
    Place place;
    std::optional<size_t> selected;
    float scroll;
  } rows[] = {
      // Row 4 of 10 with 72 units in view: 4 x 18 - (72 - 18) / 2.
      {"a preset of a folder", "Deep", UserPlace{"Bass"}, Place::folder("Bass"), 4, 45},
      {"only the name: the first of that name, root first", "Deep", std::nullopt, Place::root(), 0, 0},
      {"no current preset", std::nullopt, std::nullopt, Place::root(), std::nullopt, 0},
      {"a name the place does not hold", "Gone", UserPlace{"Keys"}, Place::folder("Keys"), std::nullopt, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state->preset().forget();
    if (row.preset) state->preset().rename(*row.preset);
    state->preset().set_place(row.origin);
    ViewDriver driver(*state);
    PresetBrowser& browser = open(driver);
    EXPECT_EQ(browser.rect(), (core::Rect{385, 8, 520, 134})) << "a 1290 x 150 faceplate";
    EXPECT_EQ(browser.place(), row.place);
    EXPECT_EQ(browser.presets_list().selected, row.selected);
    EXPECT_FLOAT_EQ(browser.presets_list().scroll, row.scroll);
    const List& places = browser.places_list();
    ASSERT_TRUE(places.selected);
    EXPECT_EQ(places.items[*places.selected], "   " + std::string(row.place.label()));
  }
}

TEST_F(BrowserModel, SearchFindsNamesEverywhereAndClearingReturnsToThePlace) {
  put(std::nullopt, "Pad");
  put(std::nullopt, "Deep");
  put("Bass", "Warm Pad");
  put("Bass", "Deep");
  put("Keys", "\u00c9pad");
  current("Deep", UserPlace{"Bass"});
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  EXPECT_EQ(preset_labels(browser), (Labels{"Deep", "Warm Pad"}));
  struct Row {
    const char* typed;
    Labels labels;
  } rows[] = {
      // Trimmed and lower-cased, Unicode included; names only, never folders.
      {"  PAD ",
       {"Pad  \u00b7  User \u00b7 Uncategorised", "Warm Pad  \u00b7  User \u00b7 Bass", "\u00c9pad  \u00b7  User \u00b7 Keys"}},
      {"\u00c9P", {"\u00c9pad  \u00b7  User \u00b7 Keys"}},
      {"\u00e9P", {"\u00c9pad  \u00b7  User \u00b7 Keys"}},
      {"Bass", {}},
      {"   ", {"Deep", "Warm Pad"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    // The field starts empty and keeps what was typed: select it all to replace it.
    driver.send({RawKind::Key{core::Key::of_char('a'), {.control = true, .command = true}, true}, now += 10});
    base::each_code_point(row.typed, [&](int32_t c, size_t, size_t) {
      driver.send(typed(static_cast<char32_t>(c), now += 10));
      return true;
    });
    EXPECT_EQ(preset_labels(browser), row.labels);
  }
  key(driver, core::Key::Tag::End);
  for (int i = 0; i < 3; ++i) key(driver, core::Key::Tag::Backspace);
  EXPECT_EQ(browser.search().text(), "");
  EXPECT_EQ(preset_labels(browser), (Labels{"Deep", "Warm Pad"})) << "back to Bass";
}

TEST_F(BrowserModel, PlacesWidthAndListsFollowTheBrowsersWidth) {
  struct Row {
    float w;
    float wp;
  } rows[] = {{520, 170}, {200, 100}, {300, 108}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.w);
    auto browser = make({10, 20, row.w, 200});
    EXPECT_FLOAT_EQ(browser->places_width(), row.wp);
    EXPECT_EQ(browser->places_rect(), (core::Rect{14, 47, row.wp, 144}));
    EXPECT_EQ(browser->presets_rect(), (core::Rect{18 + row.wp, 47, row.w - row.wp - 12, 144}));
    EXPECT_EQ(browser->search_rect(), (core::Rect{15, 25, row.w - 36, 18}));
  }
}

TEST_F(BrowserModel, FooterButtonsDependOnTheServiceAndShrinkToFit) {
  auto io = std::make_shared<FakeIo>();
  struct Row {
    const char* name;
    bool service;
    bool sharing;
    Labels labels;
  } rows[] = {
      {"no service", false, false, {"Random", "Init", "Save", "Save As\u2026"}},
      {"a service", true, false, {"Export", "Import", "Random", "Init", "Save", "Save As\u2026"}},
      {"a service that shares", true, true, {"Export", "Import", "Share", "Random", "Init", "Save", "Save As\u2026"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    io->sharing = row.sharing;
    state->preset().attach_io(row.service ? io : nullptr);
    for (const float w : {520.0f, 200.0f}) {
      SCOPED_TRACE(w);
      auto browser = make({10, 20, w, 200});
      EXPECT_EQ(browser->footer_labels(), row.labels);
      // In order, apart, on one row, inside the browser; right-aligned when they fit.
      const size_t n = row.labels.size();
      for (size_t i = 0; i < n; ++i) {
        const core::Rect b = browser->footer_button(i);
        EXPECT_EQ(b.y, 195.0f);
        EXPECT_EQ(b.h, 20.0f);
        EXPECT_GE(b.x, 11.0f);
        if (i + 1 < n) {
          EXPECT_LT(b.x + b.w, browser->footer_button(i + 1).x);
        }
      }
      const core::Rect last = browser->footer_button(n - 1);
      if (w == 520.0f) {
        EXPECT_NEAR(last.x + last.w, 10 + w - 5, 1.0f);
      }
      EXPECT_LE(last.x + last.w, 10 + w - 1);
      EXPECT_EQ(browser->status_rect(), (core::Rect{11, 191, browser->footer_button(0).x - 15, 28}));
    }
  }
}

TEST_F(BrowserModel, MenusOpenBelowThePointerOrUpwardsAndStayOnTheSurface) {
  struct Row {
    const char* name;
    Point at;
    size_t items;
    core::Rect expected;
  } rows[] = {
      {"below", {400, 20}, 3, {400, 20, 150, 60}},
      {"near the bottom: upwards from the pointer", {400, 100}, 3, {400, 40, 150, 60}},
      {"taller than the room above", {400, 90}, 5, {400, 2, 150, 96}},
      {"near the right edge: pulled left", {1250, 20}, 2, {1138, 20, 150, 42}},
      {"no items: one row high", {400, 20}, 0, {400, 20, 150, 24}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(menu_rect(row.at, row.items, {1290, 150}), row.expected);
  }
  // The export menu sits on the "Export" button.
  EXPECT_EQ(export_menu_rect({600, 117, 50, 20}, {1290, 150}), (core::Rect{600, 75, 150, 42}));
  EXPECT_EQ(export_menu_rect({600, 30, 50, 20}, {1290, 150}), (core::Rect{600, 2, 150, 42})) << "kept on the surface";
}

TEST_F(BrowserModel, MenusHoldTheirItems) {
  folder("Bass");
  folder("Keys");
  const MenuContext context{std::make_shared<base::RefCell<Shared>>(std::make_unique<Shared>()), {0, 0, 520, 320},
                            {1290, 600}, 170};
  context.shared->borrow_mut()->store = std::make_unique<presets::SharedStore>(*state->preset().store());
  const Entry in_bass{"Deep", Place::folder("Bass")};
  const Entry in_root{"Deep", Place::root()};
  EXPECT_EQ(preset_menu(context, {10, 10}, in_bass, 50)->items, (Labels{"Rename", "Move to\u2026", "Delete"}));
  EXPECT_EQ(folder_menu(context, {10, 10}, "Bass", 50, false)->items, (Labels{"Rename", "Delete"}));
  EXPECT_EQ(export_menu(context, {10, 300, 50, 20})->items, (Labels{"This preset\u2026", "All user presets\u2026"}));
  EXPECT_EQ(move_menu(context, {10, 10}, in_bass)->items, (Labels{"Uncategorised", "Keys"}));
  EXPECT_EQ(move_menu(context, {10, 10}, in_root)->items, (Labels{"Bass", "Keys"}));
}

TEST_F(BrowserModel, UpdateCatchesUpOnlyWhenSomethingChanged) {
  put("Bass", "Deep");
  folder("Keys");
  current("Deep", UserPlace{"Bass"});
  ViewDriver driver(*state);
  PresetBrowser& browser = open(driver);
  driver.render();
  EXPECT_TRUE(std::holds_alternative<PanelUpdate::Nothing>(browser.update(*state).value));

  // The editor's notice reaches the status line, and its expiry clears it; each repaints the browser.
  state->preset().set_notice("Imported \u201cDeep\u201d");
  tick(driver);
  EXPECT_EQ(status(browser), "Imported \u201cDeep\u201d");
  EXPECT_EQ(driver.render(), (Labels{"other"})) << "the browser";
  driver.tick(now += 2000);
  EXPECT_EQ(status(browser), std::nullopt);

  // The current place's folder deleted by another program: the next refresh shows the root.
  fs::remove_all(root / "Bass");
  tick(driver);
  EXPECT_EQ(browser.place(), Place::folder("Bass")) << "nothing told the browser yet";
  state->preset().rename("Renamed");
  tick(driver);
  EXPECT_EQ(browser.place(), Place::root());
  EXPECT_EQ(place_labels(browser), (Labels{"USER", "   Uncategorised", "   Keys", "   + New Folder"}));
}

TEST_F(BrowserTest, TheViewOpensTheBrowserOnRequestOnlyWithAStore) {
  put(std::nullopt, "Deep");
  ViewDriver driver(*state);
  state->view_requests().push_back({.kind = binding::ViewRequestKind::OpenBrowser});
  tick(driver);
  ASSERT_EQ(driver.view.panel_count(), 1u);
  EXPECT_TRUE(driver.view.takes_text());
  // Its preset list begins at (385 + 170 + 8, 8 + 27): a click on the first row loads Deep.
  click(driver, {600, 44});
  EXPECT_EQ(state->preset().name(), "Deep");
  EXPECT_EQ(state->preset().place(), PresetPlace{UserPlace{}});
  key(driver, core::Key::Tag::Escape);
  EXPECT_EQ(driver.view.panel_count(), 0u);

  state->preset().detach_store();
  EXPECT_EQ(browser_for(*state), nullptr);
}

TEST(SaveAsPlace, CentredAndEightUnitsInsideTheFaceplate) {
  struct Row {
    core::Size surface;
    core::Rect expected;
  } rows[] = {
      {{1290, 150}, {385, 8, 520, 134}},
      {{1000, 800}, {240, 240, 520, 320}},
      {{301, 151}, {8, 8, 285, 135}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.surface.w << " x " << row.surface.h);
    EXPECT_EQ(browser_rect(row.surface), row.expected);
  }
  const core::Rect unknown = browser_rect({NAN, NAN});
  EXPECT_EQ(unknown.w, 520.0f);
  EXPECT_EQ(unknown.h, 320.0f);
}

}  // namespace browser_model_test
}  // namespace orvane::editor::view_test
