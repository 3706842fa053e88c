// Panels over the faceplate: modal input, the replies a panel gives, what opening one does
// to a gesture in progress, and when a panel hides the controls beneath it.

#include <gtest/gtest.h>

#include <array>

#include "editor/ui/drawing.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace panels_test {

using Names = std::vector<std::string>;

// What a test panel saw and what it answers; shared with the test, which keeps a handle.
struct Script {
  std::vector<std::string> inputs;
  std::function<Reply(const RawInput&)> reply;
  PanelUpdate next_update;
};

// A plain box that records its input and answers from its script.
class TestPanel final : public Panel {
 public:
  TestPanel(core::Rect rect, std::shared_ptr<Script> script) : rect_(rect), script_(std::move(script)) {}

  core::Rect rect() const override { return rect_; }
  void draw(const core::Pixels& target, const core::Transform& transform) override {
    fill_rounded(target, rect_, current_theme().panel.rgba(), transform);
  }
  core::CursorShape cursor(core::Point) const override { return core::CursorShape::PointingHand; }
  Reply input(const RawInput& input, EditorState&) override {
    static constexpr std::array<const char*, 8> KINDS{"drop", "down", "up", "move", "leave", "wheel", "key", "focus"};
    script_->inputs.emplace_back(KINDS[input.kind.value.index()]);
    return script_->reply ? script_->reply(input) : Reply{};
  }
  std::optional<core::Rect> opaque() const override { return rect_; }
  PanelUpdate update(const EditorState&) override { return std::exchange(script_->next_update, {}); }

 private:
  core::Rect rect_;
  std::shared_ptr<Script> script_;
};

// A box over the left part of the faceplate, covering the Level knob and clear of the rest.
constexpr core::Rect OVER_LEVEL{200, 40, 100, 100};

class PanelTest : public ViewTest {
 protected:
  std::unique_ptr<TestPanel> panel(core::Rect rect = OVER_LEVEL) { return std::make_unique<TestPanel>(rect, script); }
  std::shared_ptr<Script> script = std::make_shared<Script>();
};

TEST_F(PanelTest, APressOutsideClosesThePanelAndReachesNoControl) {
  ViewDriver driver(*state);
  driver.view.open_panel(*state, panel());
  driver.send(press(centre(ControlSlot::Level), 100));
  driver.send(release(centre(ControlSlot::Level), 120));
  EXPECT_EQ(script->inputs, (Names{"down", "up"})) << "inside: the panel's, not the knob's";

  driver.send(press(centre(ControlSlot::Route, 0, 22), 200));
  EXPECT_EQ(driver.view.panel_count(), 0u);
  driver.send(release(centre(ControlSlot::Route, 0, 22), 220));
  EXPECT_EQ(value_of(*state, Param::Route), 2.0f) << "the press that closed the panel moved no lever";
  EXPECT_EQ(script->inputs.size(), 2u);

  driver.click(centre(ControlSlot::Route, 0, 22), 400);
  EXPECT_EQ(value_of(*state, Param::Route), 0.0f) << "with the panel gone the lever takes clicks again";
}

TEST_F(PanelTest, TheTopPanelKeepsItsDragAndFiltersTheRest) {
  ViewDriver driver(*state);
  driver.view.open_panel(*state, panel());
  const Point inside{250, 90};
  const Point outside{700, 20};
  driver.send(press(inside, 100));
  driver.send(move(outside, 110));
  driver.send(release(outside, 120));
  driver.send(wheel(outside, 1.0f, 130));
  driver.send(wheel(inside, 1.0f, 140));
  driver.send(key(core::Key::Tag::Enter, 150));
  driver.send(leave(160));
  EXPECT_EQ(script->inputs, (Names{"down", "move", "up", "wheel", "key"}));
  EXPECT_EQ(driver.view.panel_count(), 1u);

  // Escape closes one panel at a time, the top one first.
  auto second = std::make_shared<Script>();
  driver.view.push_panel(std::make_unique<TestPanel>(core::Rect{600, 10, 80, 40}, second));
  driver.send(key(core::Key::Tag::Escape, 200));
  EXPECT_EQ(driver.view.panel_count(), 1u);
  EXPECT_TRUE(second->inputs.empty());
  driver.send(key(core::Key::Tag::Escape, 210));
  EXPECT_EQ(driver.view.panel_count(), 0u);
}

TEST_F(PanelTest, RepliesOpenReplaceAndClosePanels) {
  ViewDriver driver(*state);
  driver.view.open_panel(*state, panel());
  auto next = std::make_shared<Script>();
  script->reply = [&](const RawInput& input) -> Reply {
    if (std::holds_alternative<RawKind::Key>(input.kind.value)) return Reply::Close{};
    return Reply::Push{std::make_unique<TestPanel>(core::Rect{600, 10, 80, 40}, next)};
  };
  next->reply = [&](const RawInput&) -> Reply {
    return Reply::Replace{std::make_unique<TestPanel>(core::Rect{700, 10, 80, 40}, next)};
  };
  driver.send(press({250, 90}, 100));
  EXPECT_EQ(driver.view.panel_count(), 2u) << "pushed";
  driver.send(press({620, 20}, 200));
  EXPECT_EQ(driver.view.panel_count(), 2u) << "replaced in place";
  driver.send(press({620, 20}, 300));
  EXPECT_EQ(driver.view.panel_count(), 1u) << "outside the replacement, which closes";
  driver.send(key(core::Key::Tag::Enter, 400));
  EXPECT_EQ(driver.view.panel_count(), 0u) << "the first panel's own close";
}

TEST_F(PanelTest, OpeningAPanelEndsTheDragInProgress) {
  ViewDriver driver(*state);
  driver.send(move(centre(ControlSlot::Level), 0));
  driver.send(press(centre(ControlSlot::Level), 10));
  driver.send(move(centre(ControlSlot::Level, 0, -40), 20));
  EXPECT_TRUE(driver.view.tip_text()) << "the dragged value";
  driver.view.open_panel(*state, panel({600, 10, 80, 40}));
  EXPECT_EQ(sent_for(Param::Level).back().kind, bridge::MessageKind::End);
  EXPECT_FALSE(driver.view.tip_text());
  driver.tick(2000);
  EXPECT_FALSE(driver.view.tip_text()) << "no hover rest under a panel";
  driver.send(move(centre(ControlSlot::Level, 0, -80), 2010));
  EXPECT_NEAR(value_of(*state, Param::Level), 4.0f, 1e-4) << "the knob no longer follows";
}

TEST_F(PanelTest, OnlyAnOpaqueThemeLetsAPanelHideTheControlsBeneathIt) {
  struct Row {
    uint8_t alpha;
    Names redrawn;
  } rows[] = {{255, {"graph"}}, {200, {"graph", "level"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.alpha));
    Theme theme = state->theme();
    theme.panel.a = row.alpha;
    state->set_theme(theme);
    ViewDriver driver(*state);
    driver.view.open_panel(*state, panel());
    driver.render();
    host = {{test_layout::index(Param::Level), 3.0f + row.alpha / 100.0f}};
    driver.tick(100);
    EXPECT_EQ(driver.render(), row.redrawn) << "Level's controls, unless hidden";
  }
}

TEST_F(PanelTest, APanelsUpdateAndCursorReachTheView) {
  ViewDriver driver(*state);
  driver.view.open_panel(*state, panel());
  driver.render();
  script->next_update = PanelUpdate{PanelUpdate::Whole{}};
  driver.tick(100);
  EXPECT_EQ(driver.render(), (Names{"other"}));
  driver.send(move({250, 90}, 200));
  EXPECT_EQ(driver.view.cursor(*state), core::CursorShape::PointingHand);
  driver.send(move({700, 20}, 210));
  EXPECT_EQ(driver.view.cursor(*state), core::CursorShape::Arrow);
}

}  // namespace panels_test
}  // namespace orvane::editor::view_test
