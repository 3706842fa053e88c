// The tooltip through the view: a rest of 500 ms over a control names its parameter and
// value, anything but a release or a key takes it down, a drag shows the value from start
// to end, and a scale change lays it out anew.

#include <gtest/gtest.h>

#include <functional>

#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace tooltip_test {

// Rests the pointer on the Level knob from `t` until its tooltip shows.
void rest_on_level(ViewDriver& driver, double t) {
  driver.send(move(centre(ControlSlot::Level), t));
  driver.tick(t + 499);
  ASSERT_FALSE(driver.view.tip_text()) << "not before 500 ms";
  driver.tick(t + 500);
  ASSERT_EQ(driver.view.tip_text(), "Level  0.0 dB");
}

TEST_F(ViewTest, ARestOnAKnobNamesItsParameterAndValue) {
  ViewDriver driver(*state);
  rest_on_level(driver, 0);
  EXPECT_FALSE(driver.render().empty());
  driver.send(release(centre(ControlSlot::Level), 600));
  driver.send(key(core::Key::Tag::ArrowUp, 610));
  driver.tick(620);
  EXPECT_TRUE(driver.view.tip_text()) << "a release or a key leaves it";

  struct Row {
    const char* name;
    std::function<void(ViewDriver&, double)> act;
  } rows[] = {
      {"moving the pointer", [](ViewDriver& d, double t) { d.send(move(centre(ControlSlot::Level, 1, 0), t)); }},
      {"pressing", [](ViewDriver& d, double t) { d.send(press(centre(ControlSlot::Level), t)); }},
      {"leaving the faceplate", [](ViewDriver& d, double t) { d.send(leave(t)); }},
      {"turning the wheel", [](ViewDriver& d, double t) { d.send(wheel(centre(ControlSlot::Level), 1.0f, t)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto fresh = fresh_state();
    ViewDriver d(*fresh);
    rest_on_level(d, 0);
    row.act(d, 600);
    EXPECT_FALSE(d.view.tip_text());
  }
}

TEST_F(ViewTest, ADraggedKnobsTooltipFollowsItsValue) {
  ViewDriver driver(*state);
  driver.send(move(centre(ControlSlot::Detail), 0));
  driver.send(press(centre(ControlSlot::Detail), 10));
  EXPECT_FALSE(driver.view.tip_text());
  const model::ParamSpec& detail = test_layout::PARAMS[test_layout::index(Param::Detail)];
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    driver.send(move(centre(ControlSlot::Detail, 0, -12.0f * step), 10 + 10 * step));
    const std::string expected = "Detail  " + detail.format(value_of(*state, Param::Detail));
    EXPECT_EQ(driver.view.tip_text(), expected);
    EXPECT_FALSE(driver.render().empty());
  }
  driver.send(release(centre(ControlSlot::Detail, 0, -72), 100));
  EXPECT_FALSE(driver.view.tip_text()) << "the drag's tooltip goes with the drag";
}

TEST_F(ViewTest, AfterAScaleChangeTheTooltipComesBackLaidOutAnew) {
  ViewDriver driver(*state);
  rest_on_level(driver, 0);
  driver.render();
  driver.view.set_scale(1.5f);
  EXPECT_FALSE(driver.view.tip_text());
  driver.tick(520);
  EXPECT_EQ(driver.view.tip_text(), "Level  0.0 dB");
  EXPECT_EQ(driver.render(), (std::vector<std::string>{"other"})) << "the whole frame, tooltip included";
  driver.tick(540);
  EXPECT_TRUE(driver.render().empty());
}

}  // namespace tooltip_test
}  // namespace orvane::editor::view_test
