// Ostrel's factory presets reached from the faceplate menu: the browser lists them in its
// factory places, loading one sets the faceplate, nothing of them lands in the user's
// directory, and saving one asks for a name and folder instead of writing over it.

#include <gtest/gtest.h>

#include "ostrel/editor_definition.h"
#include "ostrel/factory_presets.h"
#include "ostrel/params.h"
#include "support/browser_fixture.h"

namespace orvane::editor::view_test {
namespace factory_browser_test {

using Labels = std::vector<std::string>;

// The browser fixture over Ostrel's editor state instead of the test strip.
class FactoryBrowser : public BrowserTest {
 public:
  FactoryBrowser() { state = ostrel::state(std::make_unique<test_support::RecordingLink>(sent, host)); }
  void SetUp() override {
    BrowserTest::SetUp();
    state->preset().attach_store(std::make_unique<native::DirStore>(root), ostrel::FACTORY_PRESETS);
  }

  // The browser, opened through "Presets…" on the faceplate menu.
  PresetBrowser* open_from_menu(ViewDriver& driver) {
    click(driver, {40, 140}, core::Button::right());
    const SharedPanel menu = driver.view.top_panel();
    if (!menu) return nullptr;
    core::Rect row;
    {
      const auto panel = menu->borrow(PANEL_IN_USE);
      row = dynamic_cast<const List&>(*panel).row_rect(0);
    }
    click(driver, middle(row));
    const SharedPanel top = driver.view.top_panel();
    return top ? dynamic_cast<PresetBrowser*>(&*top->borrow_mut(PANEL_IN_USE)) : nullptr;
  }
};

TEST_F(FactoryBrowser, PresetsFromTheFaceplateMenuLoadFactorySounds) {
  ViewDriver driver(*state, ostrel::faceplate_raster());
  PresetBrowser* browser = open_from_menu(driver);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(driver.view.panel_count(), 1u) << "the browser took the menu's place";
  const Labels places = place_labels(*browser);
  for (const char* category : {"   Subtle", "   Lo-Fi", "   Drums", "   Extreme"}) {
    EXPECT_NE(std::ranges::find(places, category), places.end()) << category;
  }
  click(driver, shown(driver, browser->places_list(), "   Drums"));
  // In the product's own order, which runs from the gentlest to the hardest.
  EXPECT_EQ(preset_labels(*browser),
            (Labels{"Snare Bite", "Kick Thump", "Room Smash", "Hat Sizzle", "Break Crunch"}));
  click(driver, shown(driver, browser->presets_list(), "Snare Bite"));
  EXPECT_EQ(state->preset().name(), "Snare Bite");
  EXPECT_EQ(state->preset().place(), PresetPlace{FactoryPlace{"Drums"}});
  const auto value_of = [&](ostrel::Param param) { return state->model().value(ostrel::index(param)); };
  EXPECT_EQ(value_of(ostrel::Param::BitDepth), 5.0f);
  EXPECT_EQ(value_of(ostrel::Param::AutoGain), 1.0f);
  EXPECT_EQ(value_of(ostrel::Param::Decay), 40.0f);
  EXPECT_TRUE(stored().empty()) << "factory presets stay out of the user's directory";
  // Save on a factory preset asks where, as Save As.
  click(driver, footer(*browser, "Save"));
  EXPECT_EQ(driver.view.panel_count(), 2u);
  EXPECT_TRUE(stored().empty());
}

}  // namespace factory_browser_test
}  // namespace orvane::editor::view_test
