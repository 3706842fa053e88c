// The preset browser as the view paints it over the test strip: the selected row's wash,
// the hovered row's dots, a menu, and a drag with its ghost and red drop target.
// With BROWSER_SHOTS set to a folder, each stage is also written there as a PNG to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "core/raster/png.h"
#include "editor/ui/message_lines.h"
#include "editor/ui/tip.h"
#include "support/browser_fixture.h"

namespace orvane::editor::view_test {
namespace browser_picture_test {

constexpr float SCALE = 2.0f;

class BrowserPicture : public BrowserTest {
 protected:
  // Renders the frame and, when asked to, keeps the part around the browser as `name`.png.
  void shoot(ViewDriver& driver, const std::string& name) {
    tick(driver);
    driver.render();
    const char* folder = std::getenv("BROWSER_SHOTS");
    if (folder == nullptr) return;
    const auto around = core::Rect{377, 0, 536, 150}.to_physical(SCALE);
    core::Image part(around.w, around.h);
    core::copy_pixels(driver.frame.pixels().sub(around), part.pixels(), 0, 0);
    keep(part, name);
  }
  // Keeps `image` as `name`.png when asked to.
  static void keep(const core::Image& image, const std::string& name) {
    const char* folder = std::getenv("BROWSER_SHOTS");
    if (folder == nullptr) return;
    const auto png = core::encode_png(image);
    ASSERT_TRUE(png);
    std::ofstream(fs::path(folder) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }
  // The frame's pixel at logical point `p`.
  static uint32_t pixel(const ViewDriver& driver, Point p) {
    return driver.frame.at(static_cast<uint32_t>(std::floor(p.x * SCALE)), static_cast<uint32_t>(std::floor(p.y * SCALE)));
  }
};

TEST_F(BrowserPicture, SelectionHoverMenuAndDrag) {
  put(std::nullopt, "Init Pad");
  put("Bass", "Deep");
  put("Bass", "Sub");
  put("Bass", "Warm Pad");
  put("Keys", "Rhodes");
  current("Deep", UserPlace{"Bass"});
  state->preset().attach_io(std::make_shared<FakeIo>());
  ViewDriver driver(*state);
  driver.view.set_scale(SCALE);
  PresetBrowser& browser = open(driver);
  shoot(driver, "browser");

  // The current preset's row wears the accent over the panel; the others the panel alone.
  const List& list = browser.presets_list();
  const core::Rect deep = list.row_rect(0);
  const core::Rect sub = list.row_rect(1);
  const Point quiet{deep.x + deep.w - 40, deep.y + 9};
  EXPECT_GT(core::red_of(pixel(driver, quiet)), 120u);
  EXPECT_LT(core::green_of(pixel(driver, quiet)), 50u);
  EXPECT_LT(core::red_of(pixel(driver, {quiet.x, sub.y + 9})), 40u);

  // Hovering a user preset shows its dots.
  const Point dots{sub.x + sub.w - 19, sub.y + 9};
  EXPECT_LT(core::red_of(pixel(driver, dots)), 60u);
  driver.send(move(middle(sub), now += 10));
  shoot(driver, "hover");
  EXPECT_GT(core::red_of(pixel(driver, dots)), 200u);

  driver.send(press_with(middle(sub), core::Button::right(), now += 10));
  shoot(driver, "menu");
  key(driver, core::Key::Tag::Escape);

  // A drag over Keys: the drop target is outlined in opaque accent red, the ghost follows.
  const Point keys = shown(driver, browser.places_list(), "   Keys");
  driver.send(press(middle(sub), now += 50));
  driver.send(move({middle(sub).x - 6, middle(sub).y}, now += 10));
  driver.send(move(keys, now += 10));
  shoot(driver, "drag");
  const core::Rect target{browser.rect().x + 5, keys.y - 9, browser.places_width() - 2, 18};
  const uint32_t edge = pixel(driver, {target.x + 1, target.y + 9});
  EXPECT_EQ(edge, core::argb(255, 226, 38, 46));
  EXPECT_EQ(pixel(driver, {target.x + 30, target.y + 1}), edge) << "its top, left of the ghost";
  driver.send(release(keys, now += 10));
  shoot(driver, "dropped");
  EXPECT_NE(pixel(driver, {target.x + 1, target.y + 9}), edge);

  // A search with its long labels, and a message on the status line.
  type(driver, "pad");
  state->preset().set_notice("Couldn\u2019t import: the file is not a preset of this product");
  shoot(driver, "search");
}

// A long file error on the status line leads with its reason over two lines, and the
// editor's notice waits under the browser instead of showing a sliver below it.
TEST_F(BrowserPicture, AFileErrorShowsItsReasonFirstAndTheNoticeWaitsForTheBrowser) {
  put("Bass", "Deep");
  ViewDriver driver(*state);
  driver.view.set_scale(SCALE);
  PresetBrowser& browser = open(driver);
  shoot(driver, "status-empty");
  const core::Image quiet = driver.frame;

  const std::string error = "/home/ana/.local/share/Ostrel/presets/Bass: Permission denied (os error 13)";
  state->preset().set_notice(error);
  shoot(driver, "status-error");
  EXPECT_EQ(status(browser), error);
  const core::Rect b = browser.rect();
  const core::Rect line{b.x + 7, b.y + b.h - 29, browser.footer_button(0).x - b.x - 12, 28};
  // Ink in the text colour on both of the status line's two text rows.
  const auto inked_rows = [&](float top, float bottom) {
    size_t inked = 0;
    for (float y = top; y < bottom; y += 0.5f) {
      for (float x = line.x; x < line.x + line.w; x += 0.5f) inked += core::red_of(pixel(driver, {x, y})) > 150;
    }
    return inked;
  };
  EXPECT_GT(inked_rows(line.y, line.y + 14), 40u) << "the reason";
  EXPECT_GT(inked_rows(line.y + 14, line.y + line.h), 40u) << "the path";
  const std::vector<std::string> lines =
      wrap_lines(Lettering::shared(), reason_first(error), b.x + 1 + line.w + 5 - line.x, SCALE, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("Permission denied (os error 13)")) << lines[0];

  // Below the browser the faceplate is as it was: no sliver of the notice.
  for (uint32_t y = static_cast<uint32_t>((b.y + b.h) * SCALE); y < driver.frame.height(); ++y) {
    for (uint32_t x = 0; x < driver.frame.width(); ++x) ASSERT_EQ(driver.frame.at(x, y), quiet.at(x, y)) << x << ", " << y;
  }
  // Closed, the browser leaves the notice to the faceplate.
  key(driver, core::Key::Tag::Escape);
  shoot(driver, "notice-after-browser");
  const Tip notice = Tip::centred_low(error, state->layout().size, SCALE, Lettering::shared());
  EXPECT_EQ(driver.view.notice_text(), error);
  EXPECT_EQ(notice.lines().size(), 1u);
  // Where its sliver would have been, below the browser, the notice's box now is.
  const Point below{notice.rect().x + notice.rect().w / 2, b.y + b.h + 2};
  ASSERT_LT(below.y, notice.rect().y + notice.rect().h);
  EXPECT_NE(pixel(driver, below),
            quiet.at(static_cast<uint32_t>(below.x * SCALE), static_cast<uint32_t>(below.y * SCALE)));
}

// Names in scripts the embedded font lacks are drawn from the system's fonts, at every
// scale, where they used to be blank rows.
TEST_F(BrowserPicture, NamesTheEmbeddedFontLacksAreDrawn) {
  put("Bass", "שלום");
  put("Bass", "🎹 Keys");
  current("שלום", UserPlace{"Bass"});
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    ViewDriver driver(*state);
    driver.view.set_scale(scale);
    PresetBrowser& browser = open(driver);
    tick(driver);
    driver.render();
    const core::Image shot = driver.frame;
    keep(shot, "fallback-names@" + std::to_string(static_cast<int>(scale)) + "x");
    const List& list = browser.presets_list();
    ASSERT_EQ(list.items.size(), 2u);
    for (size_t row = 0; row < 2; ++row) {
      SCOPED_TRACE(list.items[row]);
      const core::Rect r = list.row_rect(row);
      // The row's text, left of where a short Latin name would end: light ink on the panel.
      size_t inked = 0;
      for (float y = r.y + 3; y < r.y + 15; y += 1 / scale) {
        for (float x = r.x + 8; x < r.x + 40; x += 1 / scale) {
          const uint32_t word = shot.at(static_cast<uint32_t>(x * scale), static_cast<uint32_t>(y * scale));
          inked += core::green_of(word) > 120;
        }
      }
      EXPECT_GT(inked, 10u);
    }
    key(driver, core::Key::Tag::Escape);
  }
}

TEST_F(BrowserPicture, ANarrowBrowserShrinksItsFooter) {
  put("Bass", "Deep");
  auto io = std::make_shared<FakeIo>();
  io->sharing = true;
  state->preset().attach_io(io);
  PresetBrowser browser({4, 4, 260, 160}, {268, 168}, std::make_unique<presets::SharedStore>(*state->preset().store()),
                        {}, *state);
  browser.say("a folder called \"Bass\" already exists");
  core::Image image(268 * 2, 168 * 2);
  browser.draw(image.pixels(), core::Transform::scale_then_translate(SCALE, 0, 0));
  keep(image, "narrow");
  const core::Rect last = browser.footer_button(browser.footer_labels().size() - 1);
  EXPECT_LE(last.x + last.w, 4 + 260 - 1);
  EXPECT_GE(browser.footer_button(0).x, 5.0f);
}

}  // namespace browser_picture_test
}  // namespace orvane::editor::view_test
