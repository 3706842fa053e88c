#include "binding/controller.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "binding/dimmed.h"
#include "binding/param_knob.h"
#include "binding/param_selector.h"
#include "binding/param_toggle.h"
#include "binding/unbound.h"
#include "core/skin.h"
#include "support/test_table.h"

namespace orvane::binding {
namespace {

using namespace model;

using core::Control;
using core::ControlKind;
using Tag = core::ControlKind::Tag;
using model::testing::LEVEL;
using model::testing::MODE;
using model::testing::PAN;
using model::testing::POWER;
using model::testing::TABLE;

constexpr float INF = std::numeric_limits<float>::infinity();

TEST(Controller, HostValueIsLoggedWithoutGestureOrHistory) {
  model::Model model(TABLE);
  uint64_t cursor = 0;
  Controller::handle_host(model, HostValue{LEVEL, 3.0f});
  const LogRuns read = model.log().read(cursor);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], (LogEntry{LogKind::Value, model::EditOrigin::Host, LEVEL, 3.0f}));
  EXPECT_FALSE(model.undo());
}

TEST(Controller, CompleteHostSetFiltersPairsAndClearsHistory) {
  model::Model model(TABLE);
  model::Edit edit = model.edit(model::EditOrigin::Editor);
  edit.begin(POWER);
  edit.set(POWER, 1.0f);
  edit.end(POWER);
  edit.set(PAN, 0.5f);
  ASSERT_FALSE(model.history().undo_entries().empty());
  // A drag is in progress on Level while the host loads a project.
  edit.begin(LEVEL);
  edit.set(LEVEL, 9.0f);

  const HostValue pairs[] = {{99, 1.0f}, {MODE, 0.0f}, {LEVEL, INF}, {LEVEL, 7.0f}, {MODE, 2.0f}};
  Controller::handle_host(model, HostSet{pairs});
  // Pan and Power had no pair: back to their defaults; later pairs win; 99 and inf ignored.
  EXPECT_EQ(std::vector<float>(model.values().begin(), model.values().end()),
            (std::vector<float>{7.0f, 0.0f, 0.0f, 2.0f, 0.0f}));
  EXPECT_TRUE(model.history().undo_entries().empty());
  EXPECT_TRUE(model.history().redo_entries().empty());

  // The drag started before the load now starts from the loaded value.
  edit.end(LEVEL);
  EXPECT_FALSE(model.undo());
  edit.begin(LEVEL);
  edit.set(LEVEL, 8.0f);
  edit.end(LEVEL);
  ASSERT_TRUE(model.undo());
  EXPECT_EQ(model.value(LEVEL), 7.0f);
}

// A surface of one control: the binding under test and the control it is attached to.
struct WrongLayout {
  const char* name;
  Control control;
  std::unique_ptr<Binding> binding;
  std::string message;
};

constexpr std::array<core::Asset, 3> LAYERS{};
constexpr core::Skin THREE_FRAMES{"lever3", LAYERS, 270.0f, 0.0f};
constexpr core::Skin TWO_FRAMES{"lever2", std::span(LAYERS).first(2), 270.0f, 0.0f};

Control control(const char* name, ControlKind kind, const core::Skin* skin = nullptr) {
  return Control{{0, 0, 46, 46}, name, skin, kind, 0, {}};
}

// Regex-escapes a message so EXPECT_DEATH matches it literally.
std::string literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

TEST(ControllerDeathTest, AttachStopsWithTheDiagnosticOfAWrongBinding) {
  std::vector<WrongLayout> cases;
  auto knob = [](uint32_t p) { return std::make_unique<ParamKnob>(p, 200.0f, 0.1f, 0.01f); };
  cases.push_back({"knob binding on a button", control("power", ControlKind::of(Tag::Button)),
                   knob(LEVEL),
                   "control \"button.power\" is a button but is bound with ParamKnob, which drives "
                   "knobs. Use the button's own binding"});
  cases.push_back({"knob binding on a radio", control("x", ControlKind::radio(2, "mode")), knob(LEVEL),
                   "control \"radio.mode.2\" is a radio but is bound with ParamKnob, which drives "
                   "knobs. Use the radio's own binding"});
  cases.push_back({"knob on a toggle param", control("k", ControlKind::of(Tag::Knob)), knob(POWER),
                   "control \"knob.k\" uses ParamKnob on param \"Power\", which is discrete (a "
                   "toggle). ParamKnob needs a continuous param; use a selector, toggle or radio "
                   "control for discrete ones"});
  cases.push_back({"param beyond the table", control("k", ControlKind::of(Tag::Knob)), knob(7),
                   "control \"knob.k\" is bound to param 7 but the param table has only 5 entries"});
  cases.push_back({"toggle binding on a knob", control("k", ControlKind::of(Tag::Knob)),
                   std::make_unique<ParamToggle>(POWER),
                   "control \"knob.k\" is a knob but is bound with ParamToggle, which drives "
                   "toggles and buttons. Use the knob's own binding"});
  cases.push_back({"toggle binding on a three-frame skin",
                   control("sw", ControlKind::of(Tag::Toggle), &THREE_FRAMES),
                   std::make_unique<ParamToggle>(POWER),
                   "control \"toggle.sw\" has skin \"lever3\" of 3 frames, a 3-way switch, but is "
                   "bound with ParamToggle, which flips between two. Bind it with ParamSelector to "
                   "a stepped param"});
  cases.push_back({"toggle binding on a stepped param", control("sw", ControlKind::of(Tag::Button)),
                   std::make_unique<ParamToggle>(MODE),
                   "control \"button.sw\" uses ParamToggle on param \"Mode\", which is not a "
                   "toggle. Make it model::ParamSpec::toggle(..)"});
  cases.push_back({"selector binding on a knob", control("k", ControlKind::of(Tag::Knob)),
                   std::make_unique<ParamSelector>(MODE),
                   "control \"knob.k\" is a knob but is bound with ParamSelector, which drives "
                   "selectors. Use the knob's own binding"});
  cases.push_back({"selector binding on a continuous param",
                   control("s", ControlKind::of(Tag::Selector)), std::make_unique<ParamSelector>(PAN),
                   "control \"selector.s\" uses ParamSelector on param \"Pan\", which is not stepped. "
                   "Make it model::ParamSpec::stepped(..), or use a fader for a continuous param"});
  cases.push_back({"selector on a switch with too few frames",
                   control("sw", ControlKind::of(Tag::Toggle), &TWO_FRAMES),
                   std::make_unique<ParamSelector>(MODE),
                   "control \"toggle.sw\" is a toggle with skin \"lever2\" of 2 frames, but param "
                   "\"Mode\" has 3 positions. Give the skin one frame per position, foot first "
                   "(down, middle, up)"});
  cases.push_back({"unbound on a knob", control("k", ControlKind::of(Tag::Knob)),
                   std::make_unique<Unbound>(),
                   "control \"knob.k\" is a knob but is bound with Unbound, which binds only display "
                   "controls (scope, meter, canvas). Use the knob's own binding"});
  cases.push_back({"dimmed naming a missing param", control("k", ControlKind::of(Tag::Knob)),
                   std::make_unique<Dimmed>(std::vector<uint32_t>{LEVEL, 12}, ParamKnob(LEVEL, 1, 1, 1),
                                            [](const model::Model&) { return true; }),
                   "control \"knob.k\" is bound to param 12 but the param table has only 5 entries"});

  for (WrongLayout& c : cases) {
    SCOPED_TRACE(c.name);
    const Control controls[] = {c.control};
    const core::Layout layout{controls, {}, {100, 100}};
    std::vector<std::unique_ptr<Binding>> one;
    one.push_back(std::move(c.binding));
    Controller controller(std::move(one));
    EXPECT_DEATH(controller.attach(layout, TABLE), "^" + literal(c.message) + "\n$");
  }
}

TEST(ControllerDeathTest, AttachWantsOneBindingPerControl) {
  const Control controls[] = {control("a", ControlKind::of(Tag::Canvas)),
                              control("b", ControlKind::of(Tag::Canvas))};
  std::vector<std::unique_ptr<Binding>> one;
  one.push_back(std::make_unique<Unbound>());
  Controller controller(std::move(one));
  EXPECT_DEATH(controller.attach(core::Layout{controls, {}, {100, 100}}, TABLE),
               "one binding per control is required");
}

TEST(Controller, AttachFillsInWhatDependsOnControlAndTable) {
  const Control controls[] = {
      Control{{0, 0, 64, 64}, "steps", nullptr, ControlKind::of(Tag::Knob), 0, {}},
      Control{{100, 10, 40, 80}, "mode", nullptr, ControlKind::of(Tag::Selector), 1, {}},
      Control{{200, 0, 46, 46}, "sw", &TWO_FRAMES, ControlKind::of(Tag::Toggle), 2, {}},
      Control{{300, 0, 46, 46}, "scope", nullptr, ControlKind::of(Tag::Scope), 3, {}},
  };
  std::vector<std::unique_ptr<Binding>> list;
  list.push_back(std::make_unique<ParamKnob>(model::testing::STEPS, 200.0f, 0.1f, 0.01f));
  list.push_back(std::make_unique<ParamSelector>(MODE));
  list.push_back(std::make_unique<ParamToggle>(POWER));
  list.push_back(std::make_unique<Unbound>());
  Controller controller(std::move(list));
  controller.attach(core::Layout{controls, {}, {400, 100}}, TABLE);

  EXPECT_EQ(dynamic_cast<ParamKnob&>(controller.binding(0)).steps, 5u);
  const auto& selector = dynamic_cast<ParamSelector&>(controller.binding(1));
  EXPECT_TRUE(selector.has_geometry);
  EXPECT_EQ(selector.positions, 3u);
  EXPECT_EQ(selector.geometry.t, 20.0f);  // min(0.6 * 40, 0.25 * 80)
}

}  // namespace
}  // namespace orvane::binding
