// Gestures on the faceplate through the view into the framework's bindings: the values move
// by the knob and lever rules and the edits reach the engine link. Requests bindings queue
// are performed by the view.

#include <gtest/gtest.h>

#include <functional>

#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace dispatch_test {

using bridge::MessageKind;

TEST_F(ViewTest, DragOnAKnobSweepsItsRangeInTwoHundredUnitsAndReachesTheEngine) {
  ViewDriver driver(*state);
  driver.render();
  drag_up_100(driver, centre(ControlSlot::level), 1000);
  // Each move is a fraction of 200 units of the normalised range: 20, 60, 100 units up.
  const auto messages = sent_for(Param::level);
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages.front().kind, MessageKind::Begin);
  const float expected[] = {2.0f, 6.0f, 10.0f};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i + 1].kind, MessageKind::Value);
    EXPECT_NEAR(messages[i + 1].plain_value(), expected[i], 1e-4);
  }
  EXPECT_EQ(messages.back().kind, MessageKind::End);
  EXPECT_NEAR(value_of(*state, Param::level), 10.0f, 1e-4);
  EXPECT_TRUE(state->undo()) << "the drag is one undo step";
  EXPECT_EQ(value_of(*state, Param::level), 0.0f);
}

TEST_F(ViewTest, ClicksAndTheWheelFollowEachControlsRule) {
  const ControlSlot route = ControlSlot::route;
  const model::ParamSpec& detail = test_layout::PARAMS[test_layout::index(Param::detail)];
  // Two clicks on Level `gap` ms apart, after the host moved it to 12 dB.
  const auto clicks_on_level = [](double gap) {
    return [gap](ViewDriver& d) {
      d.state.handle_host(binding::HostValue{test_layout::index(Param::level), 12.0f});
      d.click(centre(ControlSlot::level), 100);
      d.click(centre(ControlSlot::level), 100 + gap);
    };
  };
  struct Row {
    const char* name;
    std::function<void(ViewDriver&)> act;
    Param param;
    float expected;
  } rows[] = {
      {"a double click resets Level to its default", clicks_on_level(200), Param::level, 0.0f},
      {"two clicks further apart than 400 ms are no double click", clicks_on_level(500), Param::level, 12.0f},
      {"one wheel line moves Level by 0.01 of its range",
       [](ViewDriver& d) { d.send(wheel(centre(ControlSlot::level), 1.0f, 100)); }, Param::level, 0.2f},
      {"one wheel line moves Detail by 0.01 of its skewed sweep",
       [](ViewDriver& d) { d.send(wheel(centre(ControlSlot::detail), 1.0f, 100)); }, Param::detail,
       detail.denormalize(detail.normalize(detail.default_value) + 0.01f)},
      {"a click at the lever's foot puts Route on Single",
       [&](ViewDriver& d) { d.click(centre(route, 0, 22), 100); }, Param::route, 0.0f},
      {"a click at the lever's middle puts Route on Split",
       [&](ViewDriver& d) {
         d.click(centre(route, 0, 22), 100);
         d.click(centre(route), 1000);
       },
       Param::route, 1.0f},
      {"a click at the lever's top puts Route back on Joined",
       [&](ViewDriver& d) {
         d.click(centre(route), 100);
         d.click(centre(route, 0, -22), 1000);
       },
       Param::route, 2.0f},
      {"a click on the Hold key turns it on",
       [](ViewDriver& d) { d.click(centre(ControlSlot::hold), 100); }, Param::hold, 1.0f},
      {"a click on the display changes nothing",
       [](ViewDriver& d) { d.click(centre(ControlSlot::graph), 100); }, Param::mix, 100.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto fresh = fresh_state();
    ViewDriver driver(*fresh);
    row.act(driver);
    EXPECT_NEAR(value_of(*fresh, row.param), row.expected, 1e-5);
  }
}

// A panel a product could open from a control, recording nothing: enough to see a request
// performed.
struct QuietPanel final : Panel {
  core::Rect rect() const override { return {10, 10, 100, 40}; }
  void draw(const core::Pixels&, const core::Transform&) override {}
  core::CursorShape cursor(core::Point) const override { return core::CursorShape::arrow; }
  Reply input(const core::RawInput&, EditorState&) override { return {}; }
};

TEST_F(ViewTest, RequestsQueuedByBindingsArePerformedAfterTheirEvents) {
  ViewDriver driver(*state);
  state->add_panel_factory(test_layout::id(ControlSlot::mix),
                           [](const EditorState&) { return std::make_unique<QuietPanel>(); });
  using Kind = binding::ViewRequestKind;
  struct Row {
    const char* name;
    binding::ViewRequest request;
    size_t panels;
    std::optional<std::string> notice;
  } rows[] = {
      {"a control panel without a factory", {.kind = Kind::open_control_panel, .control = 0}, 0, std::nullopt},
      {"a preset step without a store", {.kind = Kind::step_preset, .direction = 1}, 0, "No presets yet"},
      {"a kind from a newer framework", {.kind = static_cast<Kind>(42)}, 0, std::nullopt},
      {"the control panel of Mix",
       {.kind = Kind::open_control_panel, .control = test_layout::id(ControlSlot::mix)}, 1, std::nullopt},
      {"the value menu of Route",
       {.kind = Kind::open_menu,
        .control = test_layout::id(ControlSlot::route),
        .param = test_layout::index(Param::route)},
       2, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state->preset().clear_notice();
    state->view_requests().push_back(row.request);
    driver.tick(100);
    EXPECT_TRUE(state->view_requests().empty());
    EXPECT_EQ(driver.view.panel_count(), row.panels);
    EXPECT_EQ(state->preset().notice(), row.notice);
  }

  state->view_requests().push_back({.kind = Kind::init});
  state->handle_host(binding::HostValue{test_layout::index(Param::mix), 20.0f});
  driver.send(key(core::Key::Tag::Escape, 200));
  driver.tick(300);
  EXPECT_EQ(value_of(*state, Param::mix), 100.0f) << "init puts every parameter at its default";
}

}  // namespace dispatch_test
}  // namespace orvane::editor::view_test
