#include "ostrel/bindings.h"

#include <gtest/gtest.h>

#include <vector>

#include "binding/controller.h"
#include "core/gesture.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"

namespace ostrel {
namespace bindings_test {

using orvane::core::ControlId;
using orvane::core::ControlState;
using orvane::core::RawKind;
using orvane::binding::Controller;
using orvane::binding::HostValue;
using orvane::model::Model;
namespace fp = faceplate;

// The product's editor input path without a window.
struct Editor {
  Model model{PARAMS};
  Controller controller{bindings()};
  orvane::core::GestureRecognizer recognizer;
  orvane::core::ControlEvents events;
  double now = 0.0;

  // The controller has to be attached to the layout and the parameters before the first event
  // reaches it.
  Editor() { controller.attach(fp::LAYOUT, PARAMS); }

  void feed(RawKind kind) {
    now += 30.0;
    // The list is shared by all events, so it is emptied first and only what this raw event
    // produced goes to the controller.
    events.clear();
    recognizer.handle(fp::LAYOUT, {std::move(kind), now}, events);
    for (const auto& [id, event] : events) controller.handle_control(model, id, event);
  }
  void click(float x, float y) {
    feed(RawKind::Down{{}, {x, y}, orvane::core::Button::left()});
    feed(RawKind::Up{{}, {x, y}, orvane::core::Button::left()});
    // Leaves a wide gap, against 30 between raw events, so the next click is not taken together
    // with this one.
    now += 1000.0;
  }
  ControlState display(ControlId id) const { return controller.binding(id).display(model); }
};

TEST(OstrelBindings, NameTheirParametersInControlOrder) {
  const Editor editor;
  const std::vector<std::vector<uint32_t>> expected = {
      {index(Param::Gain), index(Param::AutoGain)},
      {index(Param::Decay), index(Param::AutoGain)},
      {index(Param::Gamma)},
      {index(Param::BitDepth)},
      {index(Param::Smoothing)},
      {index(Param::Mix)},
      {index(Param::AutoGain)},
      {index(Param::Detect), index(Param::AutoGain)},
      {index(Param::CrushMode)},
      {index(Param::Stereo)},
      {}};
  ASSERT_EQ(editor.controller.size(), fp::CONTROLS.size());
  for (ControlId id = 0; id < expected.size(); ++id) {
    const auto named = editor.controller.binding(id).params();
    EXPECT_EQ(std::vector<uint32_t>(named.begin(), named.end()), expected[id]) << fp::CONTROLS[id].name;
  }
}

TEST(OstrelBindings, AutoGainSwapsWhichControlsAreDimmed) {
  Editor editor;
  auto dimmed = [&] {
    std::vector<ControlId> out;
    for (ControlId id = 0; id < fp::CONTROLS.size(); ++id) {
      if (editor.display(id).dimmed) out.push_back(id);
    }
    return out;
  };
  EXPECT_EQ(dimmed(), (std::vector<ControlId>{fp::id(fp::ControlSlot::Decay), fp::id(fp::ControlSlot::Detect)}));
  editor.click(312, 92);  // the Auto Gain button
  EXPECT_EQ(editor.model.value(index(Param::AutoGain)), 1.0f);
  EXPECT_EQ(dimmed(), (std::vector<ControlId>{fp::id(fp::ControlSlot::Gain)}));
  EXPECT_TRUE(auto_on(editor.model));
  EXPECT_FALSE(auto_off(editor.model));
}

TEST(OstrelBindings, StereoLeverStepsThroughItsThreePositions) {
  Editor editor;
  EXPECT_EQ(editor.display(fp::id(fp::ControlSlot::Stereo)), (ControlState{.value = 1.0f, .steps = 3}));
  const float values[] = {0.5f, 0.0f, 0.0f};
  for (float value : values) {
    editor.feed(RawKind::Wheel{{}, {1108, 92}, {0, -1}});
    EXPECT_EQ(editor.display(fp::id(fp::ControlSlot::Stereo)).value, value);
  }
  editor.click(1108, 71);  // near the top of the lever: Linked
  EXPECT_EQ(editor.model.value(index(Param::Stereo)), 2.0f);
}

TEST(OstrelBindings, KnobsSweepTheirRangeOverTwoHundredUnits) {
  Editor editor;
  Controller::handle_host(editor.model, HostValue{index(Param::Mix), 100.0f});
  editor.feed(RawKind::Down{{}, {1192, 92}, orvane::core::Button::left()});
  editor.feed(RawKind::Move{{}, {1192, 192}});
  EXPECT_FLOAT_EQ(editor.model.value(index(Param::Mix)), 50.0f);
  editor.feed(RawKind::Move{{}, {1192, 292}});
  EXPECT_EQ(editor.model.value(index(Param::Mix)), 0.0f);
  editor.feed(RawKind::Up{{}, {1192, 292}, orvane::core::Button::left()});
  // Gamma is bipolar: its arc starts from the middle.
  EXPECT_EQ(editor.display(fp::id(fp::ControlSlot::Gamma)).origin, 0.5f);
  EXPECT_EQ(editor.display(fp::id(fp::ControlSlot::Mix)).origin, 0.0f);
}

}  // namespace bindings_test
}  // namespace ostrel
