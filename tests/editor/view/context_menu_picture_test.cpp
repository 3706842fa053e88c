// The right-click menus and what they open, as the view paints them over the test strip
// at zoom 1 and 2: the faceplate menu with muted rows, a control's menu, the typed-value
// dialog with a refusal, the zoom steps and the browser on the built-in presets.
// With MENU_SHOTS set to a folder, each picture is also written there as a PNG to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "support/browser_fixture.h"
#include "core/raster/png.h"
#include "editor/view/context_menus.h"

namespace orvane::editor::view_test {
namespace context_menu_picture_test {

class MenuPicture : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    state->preset().attach_store(std::make_unique<native::DirStore>(root), test_layout::FACTORY_PRESETS);
    state->offer_zoom({0.75f, 1.0f, 1.25f, 1.5f, 2.0f}, 1.0f);
  }

  // Renders the whole faceplate and, when asked to, keeps it as `name`.png.
  void shoot(ViewDriver& driver, const std::string& name) {
    tick(driver);
    driver.render();
    const char* folder = std::getenv("MENU_SHOTS");
    if (folder == nullptr) return;
    const auto png = core::encode_png(driver.frame);
    ASSERT_TRUE(png);
    std::ofstream(fs::path(folder) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }

  // The frame's pixel at logical point `p`.
  static uint32_t pixel(const ViewDriver& driver, Point p) {
    const float s = driver.view.scale();
    return driver.frame.at(static_cast<uint32_t>(std::floor(p.x * s)), static_cast<uint32_t>(std::floor(p.y * s)));
  }

  // The middle of the open menu's row `row`.
  static Point row_middle(const ViewDriver& driver, size_t row) {
    const auto panel = driver.view.top_panel()->borrow(PANEL_IN_USE);
    return middle(dynamic_cast<const List&>(*panel).row_rect(row));
  }

  // The brightest pixel of `row` of the open menu: its text's colour at full coverage.
  static uint32_t brightest_in_row(const ViewDriver& driver, size_t row) {
    core::Rect r;
    {
      const auto panel = driver.view.top_panel()->borrow(PANEL_IN_USE);
      r = dynamic_cast<const List&>(*panel).row_rect(row);
    }
    const float s = driver.view.scale();
    uint32_t best = 0;
    for (float y = r.y; y < r.y + r.h; y += 1.0f / s) {
      for (float x = r.x; x < r.x + r.w; x += 1.0f / s) {
        const uint32_t p = pixel(driver, {x, y});
        if ((p & 0xFF) > (best & 0xFF)) best = p;
      }
    }
    return best;
  }
};

TEST_F(MenuPicture, EveryMenuAtZoomOneAndTwo) {
  for (const float scale : {1.0f, 2.0f}) {
    const std::string z = scale == 1.0f ? "1x" : "2x";
    SCOPED_TRACE(z);
    ViewDriver driver(*state);
    driver.view.set_scale(scale);
    click(driver, {40, 140}, core::Button::right());
    shoot(driver, "faceplate_menu_" + z);
    // A muted row's text is darker than a row that can be chosen.
    EXPECT_LT(brightest_in_row(driver, 4) & 0xFF, brightest_in_row(driver, 2) & 0xFF) << "Undo muted beside Init";
    EXPECT_EQ(pixel(driver, {41, 108}), 0xFF18181Bu) << "the theme's panel colour behind the rows";
    key(driver, core::Key::Tag::Escape);

    click(driver, centre(ControlSlot::Detail), core::Button::right());
    shoot(driver, "control_menu_" + z);
    click(driver, row_middle(driver, 0));
    type(driver, "lots");
    key(driver, core::Key::Tag::Enter);
    shoot(driver, "value_prompt_" + z);
    key(driver, core::Key::Tag::Escape);

    click(driver, {1250, 140}, core::Button::right());
    click(driver, row_middle(driver, 6));
    shoot(driver, "zoom_menu_" + z);
    key(driver, core::Key::Tag::Escape);

    click(driver, {40, 140}, core::Button::right());
    click(driver, row_middle(driver, 0));
    shoot(driver, "browser_" + z);
    key(driver, core::Key::Tag::Escape);
    EXPECT_EQ(driver.view.panel_count(), 0u);
  }
}

}  // namespace context_menu_picture_test
}  // namespace orvane::editor::view_test
