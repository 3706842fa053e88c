// What the view redraws: exactly the controls whose parameters changed, whoever changed
// them, the editor widgets that say so, and nothing at all when nothing changed. An
// incrementally drawn frame must equal a fresh view's full frame of the same state.

#include <gtest/gtest.h>

#include <utility>

#include "support/pixel_match.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace sync_test {

using Names = std::vector<std::string>;

// The frame a new view draws of `state` from scratch.
core::Image fresh_frame(EditorState& state, float scale = 1.0f) {
  ViewDriver fresh(state);
  fresh.view.set_scale(scale);
  fresh.render();
  return std::move(fresh.frame);
}

// Success when the frames agree within 2 per channel: a control drawn into a damaged
// rectangle may antialias its edges a shade apart from the same control drawn into the
// whole frame.
::testing::AssertionResult looks_the_same(const core::Image& a, const core::Image& b) {
  return core::near_images(a, b, 2);
}

TEST_F(ViewTest, IdleTicksRenderNothing) {
  ViewDriver driver(*state);
  EXPECT_FALSE(driver.render().empty()) << "the first frame is drawn whole";
  for (double t = 16; t < 400; t += 16) {
    driver.tick(t);
    ASSERT_TRUE(driver.render().empty()) << "at " << t << " ms";
  }
  // A tooltip that has appeared stays without being redrawn either.
  driver.send(move(centre(ControlSlot::Mix), 400));
  driver.render();
  driver.tick(900);
  EXPECT_TRUE(driver.view.tip_text());
  EXPECT_FALSE(driver.render().empty()) << "the tooltip appearing";
  for (double t = 916; t < 1200; t += 16) {
    driver.tick(t);
    ASSERT_TRUE(driver.render().empty()) << "at " << t << " ms";
  }
}

TEST_F(ViewTest, HoldSwapsTheDimmingAndRedrawsOnlyWhatReadsIt) {
  ViewDriver driver(*state);
  driver.render();
  const core::Image before = driver.frame;
  driver.send(move(centre(ControlSlot::Hold), 100));
  driver.render();
  driver.click(centre(ControlSlot::Hold), 200);
  ASSERT_EQ(value_of(*state, Param::Hold), 1.0f);
  // The four controls bound to Hold, and the graph, which shows it too.
  EXPECT_EQ(driver.render(), (Names{"graph", "hold", "level", "release", "sense"}));
  driver.send(leave(300));
  driver.render();

  // Level fades and Release and Sense come back: the frame is the one a new view draws of
  // Hold on, and differs from before in each of those controls.
  EXPECT_TRUE(looks_the_same(driver.frame, fresh_frame(*state)));
  for (const ControlSlot slot : {ControlSlot::Level, ControlSlot::Release, ControlSlot::Sense}) {
    SCOPED_TRACE(control_of(slot).name);
    const core::PixelRect r = control_of(slot).rect.to_physical(1.0f);
    bool changed = false;
    for (uint32_t y = r.y; y < r.y + r.h; ++y) {
      for (uint32_t x = r.x; x < r.x + r.w; ++x) changed |= before.at(x, y) != driver.frame.at(x, y);
    }
    EXPECT_TRUE(changed);
  }
}

TEST_F(ViewTest, IncrementalFramesEqualAFreshFullFrame) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    auto strip = fresh_state();
    ViewDriver driver(*strip);
    driver.view.set_scale(scale);
    driver.render();
    double t = 0;
    const auto at = [&] { return t += 40; };
    for (const ControlSlot slot : {ControlSlot::Curve, ControlSlot::Detail, ControlSlot::Mix}) {
      driver.send(press(centre(slot), at()));
      for (float dy = -5; dy > -80; dy -= 15) driver.send(move(centre(slot, 0, dy), at()));
      driver.send(release(centre(slot, 0, -80), at()));
      driver.render();
    }
    driver.click(centre(ControlSlot::Shape), at());
    driver.send(wheel(centre(ControlSlot::Blur), 3.0f, at()));
    host = {{test_layout::index(Param::Release), 2000.0f}};
    driver.tick(at());
    driver.render();
    driver.send(leave(at()));
    driver.tick(at());
    driver.render();
    EXPECT_TRUE(looks_the_same(driver.frame, fresh_frame(*strip, scale)));
  }
}

TEST_F(ViewTest, ANoticeShowsUntil1500MsAfterTheViewFirstSawIt) {
  ViewDriver driver(*state);
  driver.tick(1000);
  driver.render();
  state->preset().set_notice("Imported \u201cBright\u201d");
  driver.tick(1016);
  EXPECT_EQ(driver.view.notice_text(), "Imported \u201cBright\u201d");
  EXPECT_EQ(driver.render(), (Names{"other"})) << "the notice's box";
  driver.tick(2515);
  EXPECT_TRUE(driver.view.notice_text());
  driver.tick(2516);
  EXPECT_FALSE(driver.view.notice_text());
  EXPECT_FALSE(state->preset().notice()) << "cleared in the preset record too";
  EXPECT_EQ(driver.render(), (Names{"other"})) << "the faceplate back under the box";
  EXPECT_TRUE(looks_the_same(driver.frame, fresh_frame(*state)));
}

TEST_F(ViewTest, ANoticePostedBeforeTheLastOneExpiresIsNotLost) {
  ViewDriver driver(*state);
  state->preset().set_notice("first");
  driver.tick(0);
  // Posted while the first is shown, and not looked at before the first expires.
  state->preset().set_notice("second");
  driver.tick(1500);
  EXPECT_EQ(state->preset().notice(), "second");
  EXPECT_EQ(driver.view.notice_text(), "second");
  driver.tick(2999);
  EXPECT_EQ(driver.view.notice_text(), "second");
  driver.tick(3000);
  EXPECT_FALSE(driver.view.notice_text());
}

}  // namespace sync_test
}  // namespace orvane::editor::view_test
