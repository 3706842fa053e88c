// Realistic pointer streams through the whole edit path: raw input, the gesture
// recogniser, the control's binding, the model and its log.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "binding/controller.h"
#include "binding/dimmed.h"
#include "binding/param_knob.h"
#include "binding/param_selector.h"
#include "binding/param_toggle.h"
#include "binding/unbound.h"
#include "core/gesture.h"
#include "core/layout.h"
#include "core/skin.h"
#include "support/test_table.h"

namespace orvane::binding {
namespace {

using namespace model;

using core::Control;
using core::ControlEvent;
using core::ControlKind;
using core::Modifiers;
using core::RawKind;
using Tag = core::ControlKind::Tag;
using model::testing::LEVEL;
using model::testing::MODE;
using model::testing::PAN;
using model::testing::POWER;
using model::testing::STEPS;
using model::testing::TABLE;

constexpr std::array<core::Asset, 3> LAYERS{};
constexpr core::Skin LEVER2{"lever2", std::span(LAYERS).first(2), 270.0f, 0.0f};
constexpr core::Skin LEVER3{"lever3", LAYERS, 270.0f, 0.0f};

enum : core::ControlId { LEVEL_KNOB, POWER_SWITCH, MODE_SWITCH, STEPS_KNOB, PAN_KNOB, DISPLAY };

constexpr Control CONTROLS[] = {
    {{0, 0, 64, 64}, "level", nullptr, ControlKind::of(Tag::Knob), LEVEL_KNOB, {}},
    {{100, 0, 46, 46}, "power", &LEVER2, ControlKind::of(Tag::Toggle), POWER_SWITCH, {}},
    {{200, 0, 46, 46}, "mode", &LEVER3, ControlKind::of(Tag::Toggle), MODE_SWITCH, {}},
    {{300, 0, 64, 64}, "steps", nullptr, ControlKind::of(Tag::Knob), STEPS_KNOB, {}},
    {{400, 0, 64, 64}, "pan", nullptr, ControlKind::of(Tag::Knob), PAN_KNOB, {}},
    {{500, 0, 64, 64}, "display", nullptr, ControlKind::of(Tag::Canvas), DISPLAY, {}},
};
constexpr core::Layout LAYOUT{CONTROLS, {}, {600, 100}};

constexpr Modifiers NONE{};
constexpr Modifiers SHIFT{.shift = true};

std::vector<std::unique_ptr<Binding>> bindings() {
  std::vector<std::unique_ptr<Binding>> list;
  list.push_back(std::make_unique<ParamKnob>(LEVEL, 200.0f, 0.1f, 0.01f));
  list.push_back(std::make_unique<ParamToggle>(POWER));
  list.push_back(std::make_unique<ParamSelector>(MODE));
  list.push_back(std::make_unique<ParamKnob>(STEPS, 200.0f, 0.1f, 0.01f));
  // Pan fades while Power is off.
  list.push_back(std::make_unique<Dimmed>(std::vector<uint32_t>{PAN, POWER},
                                          ParamKnob(PAN, 200.0f, 0.1f, 0.01f),
                                          [](const model::Model& m) { return m.value(POWER) < 0.5f; }));
  list.push_back(std::make_unique<Unbound>());
  return list;
}

// The editor's input path without a window: every raw event goes through the recogniser
// and its control events straight to the bindings.
struct Rig {
  model::Model model{TABLE};
  Controller controller{bindings()};
  core::GestureRecognizer recognizer;
  core::ControlEvents events;
  std::vector<std::pair<core::ControlId, ControlEvent>> seen;
  double now = 1000.0;
  uint64_t cursor = 0;

  Rig() { controller.attach(LAYOUT, TABLE); }

  void feed(RawKind kind, double after_ms = 20.0) {
    now += after_ms;
    events.clear();
    recognizer.handle(LAYOUT, core::RawInput{std::move(kind), now}, events);
    for (const auto& [id, event] : events) {
      seen.push_back({id, event});
      controller.handle_control(model, id, event);
    }
  }
  void down(float x, float y, Modifiers m = NONE) { feed(RawKind::Down{m, {x, y}, core::Button::left()}); }
  void move(float x, float y, Modifiers m = NONE) { feed(RawKind::Move{m, {x, y}}); }
  void up(float x, float y, Modifiers m = NONE) { feed(RawKind::Up{m, {x, y}, core::Button::left()}); }
  void click(float x, float y, Modifiers m = NONE) { down(x, y, m); up(x, y, m); }
  void wheel(float x, float y, float dy, Modifiers m = NONE) { feed(RawKind::Wheel{m, {x, y}, {0, dy}}); }
  // A press at (x, y), moves by each dy in turn, and a release where the pointer ends.
  void drag(float x, float y, std::initializer_list<float> moves, Modifiers m = NONE) {
    down(x, y, m);
    for (float dy : moves) move(x, y += dy, m);
    up(x, y, m);
  }

  std::vector<LogEntry> logged() {
    std::vector<LogEntry> out;
    for (const LogEntry& e : model.log().read(cursor)) out.push_back(e);
    return out;
  }
  // The values logged since the last read, in order.
  std::vector<float> logged_values() {
    std::vector<float> out;
    for (const LogEntry& e : logged()) {
      if (e.kind == LogKind::Value) out.push_back(e.value);
    }
    return out;
  }
  core::ControlState display(core::ControlId id) { return controller.binding(id).display(model); }
};

constexpr auto ED = model::EditOrigin::Editor;
LogEntry begin(uint32_t i) { return {LogKind::Begin, ED, i, 0.0f}; }
LogEntry value(uint32_t i, float v) { return {LogKind::Value, ED, i, v}; }
LogEntry end(uint32_t i) { return {LogKind::End, ED, i, 0.0f}; }

TEST(KnobBinding, DragIsRelativeAndClampedOnEveryEvent) {
  Rig rig;
  Controller::handle_host(rig.model, HostValue{LEVEL, 10.0f});
  rig.logged();
  // Down by the whole span reaches 0, further has no effect, and the way back moves at once.
  rig.drag(32, 32, {100, 100, 50, -20});
  EXPECT_EQ(rig.logged(), (std::vector<LogEntry>{begin(LEVEL), value(LEVEL, 5.0f),
                                                 value(LEVEL, 0.0f), value(LEVEL, 1.0f),
                                                 end(LEVEL)}));
  ASSERT_TRUE(rig.model.undo());
  EXPECT_EQ(rig.model.value(LEVEL), 10.0f);
}

TEST(KnobBinding, ShiftDragMovesATenth) {
  Rig rig;
  rig.drag(32, 10, {100}, SHIFT);
  EXPECT_EQ(rig.logged_values(), (std::vector<float>{4.5f}));
  rig.drag(32, 10, {100});
  EXPECT_EQ(rig.logged_values(), (std::vector<float>{0.0f}));
}

TEST(KnobBinding, DoubleClickResetsOnceAndASingleClickDoesNothing) {
  Rig rig;
  rig.drag(32, 32, {-60});
  rig.logged();
  rig.click(32, 32);
  EXPECT_TRUE(rig.logged().empty());
  rig.click(32, 32);  // the second click of a double click
  EXPECT_EQ(rig.logged(), (std::vector<LogEntry>{begin(LEVEL), value(LEVEL, 5.0f), end(LEVEL)}));
  ASSERT_TRUE(rig.model.undo());
  EXPECT_EQ(rig.model.value(LEVEL), 8.0f);
  // A command click resets too; at the default it logs no value.
  rig.model.undo();
  rig.logged();
  rig.click(32, 32, Modifiers{.control = true, .command = true});
  EXPECT_EQ(rig.logged(), (std::vector<LogEntry>{begin(LEVEL), end(LEVEL)}));
}

TEST(KnobBinding, WheelStepsAreCompleteGestures) {
  struct Case {
    const char* name;
    core::ControlId control;
    uint32_t param;
    float dy;
    Modifiers modifiers;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"continuous, one unit", LEVEL_KNOB, LEVEL, 1.0f, NONE, {5.1f}},
      {"continuous, three units down", LEVEL_KNOB, LEVEL, -3.0f, NONE, {4.7f}},
      {"continuous, fine", LEVEL_KNOB, LEVEL, 1.0f, SHIFT, {5.01f}},
      {"zero does nothing", LEVEL_KNOB, LEVEL, 0.0f, NONE, {}},
      {"stepped, a fraction still steps", STEPS_KNOB, STEPS, 0.2f, NONE, {1.0f}},
      {"stepped, a big turn steps once", STEPS_KNOB, STEPS, 7.0f, NONE, {1.0f}},
      {"stepped, at the bottom stays", STEPS_KNOB, STEPS, -1.0f, NONE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.wheel(CONTROLS[c.control].rect.x + 10, 10, c.dy, c.modifiers);
    const std::vector<LogEntry> log = rig.logged();
    std::vector<float> values;
    for (const LogEntry& e : log) {
      if (e.kind == LogKind::Value) values.push_back(e.value);
    }
    ASSERT_EQ(values.size(), c.values.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.values[i], 1e-5f);
    if (c.dy != 0.0f) {
      EXPECT_EQ(log.front(), begin(c.param));
      EXPECT_EQ(log.back(), end(c.param));
    }
    EXPECT_EQ(rig.model.history().undo_entries().size(), c.values.size());
  }
}

TEST(KnobBinding, DisplayReportsPositionOriginAndSteps) {
  Rig rig;
  EXPECT_EQ(rig.display(LEVEL_KNOB), (core::ControlState{.value = 0.5f, .origin = 0.0f, .steps = 0}));
  EXPECT_EQ(rig.display(STEPS_KNOB), (core::ControlState{.value = 0.0f, .origin = 0.0f, .steps = 5}));
  EXPECT_EQ(rig.display(PAN_KNOB),
            (core::ControlState{.value = 0.5f, .origin = 0.5f, .steps = 0, .dimmed = true}));
}

TEST(ToggleBinding, EveryClickFlips) {
  Rig rig;
  rig.click(120, 20);
  EXPECT_EQ(rig.logged(), (std::vector<LogEntry>{begin(POWER), value(POWER, 1.0f), end(POWER)}));
  EXPECT_EQ(rig.display(POWER_SWITCH), (core::ControlState{.value = 1.0f, .steps = 2}));
  rig.click(120, 20);  // the second click of a double click flips again
  EXPECT_EQ(rig.logged_values(), (std::vector<float>{0.0f}));
  EXPECT_EQ(rig.model.history().undo_entries().size(), 2u);
  rig.drag(120, 20, {10});  // a drag is no click
  EXPECT_TRUE(rig.logged().empty());
}

TEST(SelectorBinding, ClickJumpsToThePositionUnderThePointer) {
  // The lever is 46 high with an 11.5 thumb: travel from y 5.75 (top) to 40.25 (bottom).
  struct Case {
    float y;
    float mode;
  };
  const Case cases[] = {{2, 2.0f}, {12, 2.0f}, {23, 1.0f}, {33, 0.0f}, {44, 0.0f}};
  Rig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    rig.click(223, c.y);
    EXPECT_EQ(rig.model.value(MODE), c.mode);
    rig.now += 1000;  // no double clicks
  }
  rig.feed(RawKind::Down{NONE, {223, 2}, core::Button::right()});
  rig.feed(RawKind::Up{NONE, {223, 2}, core::Button::right()});
  EXPECT_EQ(rig.model.value(MODE), 0.0f);
}

TEST(SelectorBinding, WheelMovesOnePositionAndDragSlidesTheTravel) {
  Rig rig;
  rig.wheel(223, 20, 0.1f);
  EXPECT_EQ(rig.model.value(MODE), 2.0f);
  rig.wheel(223, 20, 1.0f);
  EXPECT_EQ(rig.model.value(MODE), 2.0f);
  rig.wheel(223, 20, -5.0f);
  EXPECT_EQ(rig.model.value(MODE), 1.0f);
  rig.logged();
  // Down by the whole travel (34.5) from the middle clamps at the foot.
  rig.drag(223, 10, {20, 20});
  EXPECT_EQ(rig.logged(), (std::vector<LogEntry>{begin(MODE), value(MODE, 0.0f), end(MODE)}));
  EXPECT_EQ(rig.display(MODE_SWITCH), (core::ControlState{.value = 0.0f, .steps = 3}));
}

TEST(Bindings, DragEndingOverAnotherControlReportsIt) {
  Rig rig;
  rig.drag(32, 32, {5, 5});
  rig.seen.clear();
  rig.down(32, 32);
  rig.move(80, 32);
  rig.up(120, 20);  // released over the Power switch
  const auto drag_end = std::find_if(rig.seen.begin(), rig.seen.end(), [](const auto& pair) {
    return pair.second.template as<ControlEvent::DragEnd>() != nullptr;
  });
  ASSERT_NE(drag_end, rig.seen.end());
  EXPECT_EQ(drag_end->first, LEVEL_KNOB);
  EXPECT_EQ(drag_end->second.as<ControlEvent::DragEnd>()->over,
            std::optional<core::ControlId>(POWER_SWITCH));
  EXPECT_FALSE(rig.model.any_gesture_open());
  EXPECT_EQ(rig.model.value(POWER), 0.0f);
}

TEST(Bindings, UndoIsRefusedWhileAKnobIsHeld) {
  Rig rig;
  rig.drag(32, 32, {40});
  rig.down(32, 32);
  rig.move(32, 52);
  EXPECT_FALSE(rig.model.undo());
  EXPECT_FLOAT_EQ(rig.model.value(LEVEL), 2.0f);
  rig.up(32, 52);
  ASSERT_TRUE(rig.model.undo());
  EXPECT_FLOAT_EQ(rig.model.value(LEVEL), 3.0f);
}

TEST(Bindings, DimmedFollowsItsPredicateAndStillTakesInput) {
  Rig rig;
  EXPECT_TRUE(rig.display(PAN_KNOB).dimmed);
  rig.wheel(420, 20, 10.0f);
  EXPECT_NEAR(rig.model.value(PAN), 0.2f, 1e-5f);
  rig.click(120, 20);
  EXPECT_FALSE(rig.display(PAN_KNOB).dimmed);
  EXPECT_EQ(std::vector<uint32_t>(rig.controller.binding(PAN_KNOB).params().begin(),
                                  rig.controller.binding(PAN_KNOB).params().end()),
            (std::vector<uint32_t>{PAN, POWER}));
}

TEST(Bindings, UnboundIgnoresInputAndShowsNothing) {
  Rig rig;
  rig.wheel(520, 20, 1.0f);
  rig.click(520, 20);
  EXPECT_TRUE(rig.logged().empty());
  EXPECT_EQ(rig.display(DISPLAY), core::ControlState{});
  EXPECT_TRUE(rig.controller.binding(DISPLAY).params().empty());
}

}  // namespace
}  // namespace orvane::binding
