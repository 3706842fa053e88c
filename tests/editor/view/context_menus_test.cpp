// The right-click menus on the test strip's faceplate: which menu a secondary press opens,
// each menu's items and when they can be chosen, typed values through every parameter's
// own parser, reset, copy and paste of the settings, and the zoom choice. Every edit is
// checked where it lands: the model, the undo history and the engine link.

#include "editor/view/context_menus.h"

#include <gtest/gtest.h>

#include "editor/ui/value_prompt.h"
#include "model/preset.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace context_menus_test {

constexpr core::Point EMPTY_SPOT{40.0f, 140.0f};

RawInput right_press(Point p, double t) { return {RawKind::Down{{}, p, core::Button::right()}, t}; }
RawInput right_release(Point p, double t) { return {RawKind::Up{{}, p, core::Button::right()}, t}; }
RawInput typed(char32_t c, double t) { return {RawKind::Key{core::Key::of_char(c), {}, true}, t}; }

// What the open menu shows.
struct Seen {
  std::vector<std::string> items;
  std::vector<bool> enabled;
  core::Rect rect;
  std::optional<size_t> selected;
  bool scrolls = false;
};

class ContextMenuTest : public ViewTest {
 protected:
  Seen menu() const {
    const SharedPanel top = driver.view.top_panel();
    if (!top) return {};
    const auto panel = top->borrow(PANEL_IN_USE);
    const auto* list = dynamic_cast<const List*>(&*panel);
    if (list == nullptr) return {};
    Seen seen{list->items, {}, list->rect(), list->selected, list->has_bar()};
    for (size_t row = 0; row < list->items.size(); ++row) {
      seen.enabled.push_back(!(row < list->dim_rows.size() && list->dim_rows[row]));
    }
    return seen;
  }

  // The open menu's row `row`, clicked.
  void choose(size_t row) {
    core::Rect r;
    {
      const auto panel = driver.view.top_panel()->borrow(PANEL_IN_USE);
      r = dynamic_cast<const List&>(*panel).row_rect(row);
    }
    driver.click({r.x + r.w / 2.0f, r.y + r.h / 2.0f}, t += 100.0);
  }

  // The row labelled `label` in the open menu, clicked.
  void choose(std::string_view label) {
    const Seen seen = menu();
    const auto at = std::ranges::find(seen.items, label);
    ASSERT_NE(at, seen.items.end()) << label;
    choose(static_cast<size_t>(at - seen.items.begin()));
  }

  void right_click(Point p) {
    driver.send(right_press(p, t += 100.0));
    driver.send(right_release(p, t += 30.0));
  }

  void type(std::string_view text) {
    for (const char c : text) driver.send(typed(static_cast<unsigned char>(c), t += 10.0));
  }

  ValuePrompt* prompt() {
    const SharedPanel top = driver.view.top_panel();
    if (!top) return nullptr;
    return dynamic_cast<ValuePrompt*>(&*top->borrow_mut(PANEL_IN_USE));
  }

  // Types `text` into Type a Value… on `slot` and presses Enter.
  void type_value(ControlSlot slot, std::string_view text) {
    right_click(centre(slot));
    choose("Type a Value\u2026");
    type(text);
    driver.send(key(core::Key::Tag::Enter, t += 10.0));
  }

  size_t undo_steps() const { return state->model().history().undo_entries().size(); }

  ViewDriver driver{*state};
  double t = 1000.0;
};

const std::vector<std::string> FACEPLATE_ITEMS{"Presets\u2026", "Save Preset\u2026", "Init",          "Random",
                                               "Undo",          "Redo",              "Zoom\u2026",    "Copy Settings",
                                               "Paste Settings"};

TEST_F(ContextMenuTest, SecondaryPressOutsideControlsOpensFaceplateMenu) {
  for (const Point at : {EMPTY_SPOT, centre(ControlSlot::Graph)}) {
    SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
    right_click(at);
    const Seen seen = menu();
    EXPECT_EQ(seen.items, FACEPLATE_ITEMS);
    // No store, no history, no window: only Init and Random can be chosen.
    EXPECT_EQ(seen.enabled, (std::vector<bool>{false, false, true, true, false, false, false, false, false}));
    driver.send(key(core::Key::Tag::Escape, t += 10.0));
    EXPECT_EQ(driver.view.panel_count(), 0u);
  }
}

TEST_F(ContextMenuTest, DisabledItemsChooseNothing) {
  right_click(EMPTY_SPOT);
  choose("Undo");
  EXPECT_EQ(driver.view.panel_count(), 1u) << "a muted row keeps the menu open";
  driver.click({1, 1}, t += 100.0);
  EXPECT_EQ(driver.view.panel_count(), 0u) << "a press outside closes it";
}

TEST_F(ContextMenuTest, UndoAndRedoNameWhatTheyChange) {
  type_value(ControlSlot::Detail, "6");
  right_click(EMPTY_SPOT);
  EXPECT_EQ(menu().items[4], "Undo Detail");
  EXPECT_TRUE(menu().enabled[4]);
  EXPECT_FALSE(menu().enabled[5]);
  choose("Undo Detail");
  EXPECT_EQ(value_of(*state, Param::Detail), 4.0f);

  right_click(EMPTY_SPOT);
  EXPECT_EQ(menu().items[4], "Undo");
  EXPECT_EQ(menu().items[5], "Redo Detail");
  EXPECT_EQ(menu().enabled, (std::vector<bool>{false, false, true, true, false, true, false, false, false}));
  choose("Redo Detail");
  EXPECT_EQ(value_of(*state, Param::Detail), 6.0f);

  // Init changes several parameters at once, so its step has no single name.
  type_value(ControlSlot::Mix, "50");
  right_click(EMPTY_SPOT);
  choose("Init");
  right_click(EMPTY_SPOT);
  EXPECT_EQ(menu().items[4], "Undo");
  EXPECT_TRUE(menu().enabled[4]);
}

TEST_F(ContextMenuTest, SecondaryPressOnAParameterControlOpensItsMenu) {
  for (const auto slot : {ControlSlot::Level, ControlSlot::Release, ControlSlot::Curve, ControlSlot::Detail,
                          ControlSlot::Blur, ControlSlot::Mix, ControlSlot::Hold, ControlSlot::Sense,
                          ControlSlot::Shape, ControlSlot::Route}) {
    SCOPED_TRACE(control_of(slot).name);
    right_click(centre(slot));
    EXPECT_EQ(menu().items, (std::vector<std::string>{"Type a Value\u2026", "Reset to Default"}));
    driver.send(key(core::Key::Tag::Escape, t += 10.0));
  }
  EXPECT_EQ(undo_steps(), 0u) << "a secondary press moves no control";
  EXPECT_TRUE(sent.empty());
}

TEST_F(ContextMenuTest, TheHostsItemsFollowOursAndWaitForTheHost) {
  std::vector<uint32_t> asked_for;
  state->host_menu().set_items([&](uint32_t param) {
    asked_for.push_back(param);
    return std::vector<HostItem>{{"Automate", true, 70}, {"Learn MIDI", false, 71}};
  });
  right_click(centre(ControlSlot::Mix));
  EXPECT_EQ(menu().items, (std::vector<std::string>{"Type a Value\u2026", "Reset to Default", "Automate", "Learn MIDI"}));
  EXPECT_EQ(menu().enabled, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(asked_for, std::vector<uint32_t>{test_layout::index(Param::Mix)});
  choose("Automate");
  EXPECT_EQ(driver.view.panel_count(), 0u);
  EXPECT_EQ(state->host_menu().take_perform(), std::pair(test_layout::index(Param::Mix), 70u));
  EXPECT_EQ(state->host_menu().take_perform(), std::nullopt);

  // A host that pops up menus of its own is asked instead, and nothing opens here.
  state->host_menu().offer_popup(true);
  right_click(centre(ControlSlot::Level));
  EXPECT_EQ(driver.view.panel_count(), 0u);
  const auto popup = state->host_menu().take_popup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->param, test_layout::index(Param::Level));
  EXPECT_EQ(popup->control, test_layout::id(ControlSlot::Level));
  right_click(EMPTY_SPOT);
  EXPECT_EQ(menu().items, FACEPLATE_ITEMS) << "the faceplate's menu is always ours";
}

TEST_F(ContextMenuTest, MenusStayInsideTheFaceplateWithEveryRowShowing) {
  const core::Size surface = test_layout::LAYOUT.size;
  for (const Point at : {Point{0, 0}, Point{1289, 149}, Point{1289, 0}, Point{0, 149}, Point{640, 75}}) {
    SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
    for (const float scale : {1.0f, 2.0f}) {
      driver.view.set_scale(scale);
      right_click(at);
      const Seen seen = menu();
      EXPECT_GE(seen.rect.x, 0.0f);
      EXPECT_GE(seen.rect.y, 0.0f);
      EXPECT_LE(seen.rect.x + seen.rect.w, surface.w);
      EXPECT_LE(seen.rect.y + seen.rect.h, surface.h);
      EXPECT_FALSE(seen.scrolls);
      driver.send(key(core::Key::Tag::Escape, t += 10.0));
    }
  }
}

TEST_F(ContextMenuTest, TypedValuesGoThroughEachParametersParser) {
  struct Row {
    ControlSlot slot;
    Param param;
    std::string_view text;
    float expected;
  };
  const Row rows[] = {
      {ControlSlot::Level, Param::Level, "12.5 dB", 12.5f},
      {ControlSlot::Level, Param::Level, "-3 dB", 0.0f},  // below the range: clamped
      {ControlSlot::Hold, Param::Hold, "on", 1.0f},
      {ControlSlot::Curve, Param::Curve, "10", 1.0f},
      {ControlSlot::Detail, Param::Detail, "6 bits", 6.0f},
      {ControlSlot::Blur, Param::Blur, "40%", 40.0f},
      {ControlSlot::Shape, Param::Shape, "Sharp", 1.0f},
      {ControlSlot::Mix, Param::Mix, "25", 25.0f},
      {ControlSlot::Route, Param::Route, "single", 0.0f},
      {ControlSlot::Release, Param::Release, "250ms", 250.0f},
      {ControlSlot::Sense, Param::Sense, "Fast", 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    sent.clear();
    const size_t steps = undo_steps();
    type_value(row.slot, row.text);
    EXPECT_EQ(driver.view.panel_count(), 0u);
    EXPECT_FLOAT_EQ(value_of(*state, row.param), row.expected);
    const auto messages = sent_for(row.param);
    if (messages.empty()) continue;  // an unchanged value is no edit at all
    ASSERT_EQ(messages.size(), 3u) << "one gesture: begin, value, end";
    EXPECT_EQ(messages.front().kind, bridge::MessageKind::Begin);
    EXPECT_EQ(messages.back().kind, bridge::MessageKind::End);
    EXPECT_EQ(undo_steps(), steps + 1);
  }
}

TEST_F(ContextMenuTest, PromptStartsOnTheFormattedValueWhollySelected) {
  right_click(centre(ControlSlot::Release));
  choose("Type a Value\u2026");
  ValuePrompt* shown = prompt();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->caption, "Release");
  EXPECT_EQ(shown->field.text(), "115 ms");
  EXPECT_EQ(shown->field.anchor(), 0u);
  EXPECT_EQ(shown->field.caret(), shown->field.len());
  EXPECT_TRUE(driver.view.takes_text());
}

TEST_F(ContextMenuTest, RefusedTextKeepsThePromptOpenWithTheReason) {
  type_value(ControlSlot::Route, "Joine");
  ValuePrompt* shown = prompt();
  ASSERT_NE(shown, nullptr) << "still open";
  EXPECT_EQ(shown->error, "Route can't be \u201cJoine\u201d");
  EXPECT_EQ(value_of(*state, Param::Route), 2.0f);
  EXPECT_TRUE(sent.empty());
  // Correcting the text is enough: the dialog takes it from where it is.
  type("d");
  driver.send(key(core::Key::Tag::Enter, t += 10.0));
  EXPECT_EQ(driver.view.panel_count(), 0u);
  EXPECT_EQ(value_of(*state, Param::Route), 2.0f);
  type_value(ControlSlot::Route, "Split");
  EXPECT_EQ(value_of(*state, Param::Route), 1.0f);
}

TEST_F(ContextMenuTest, ResetToDefaultIsOneGesture) {
  type_value(ControlSlot::Detail, "9");
  sent.clear();
  right_click(centre(ControlSlot::Detail));
  choose("Reset to Default");
  EXPECT_EQ(value_of(*state, Param::Detail), 4.0f);
  const auto messages = sent_for(Param::Detail);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages.front().kind, bridge::MessageKind::Begin);
  EXPECT_EQ(messages.back().kind, bridge::MessageKind::End);
  EXPECT_EQ(undo_steps(), 2u);
}

TEST_F(ContextMenuTest, CopyAndPasteSettingsAsOneUndoStep) {
  auto clipboard = std::make_shared<std::string>();
  state->set_copy_sink(std::make_shared<CopySink>([clipboard](std::string text) { *clipboard = std::move(text); }));
  state->set_paste_source(std::make_shared<PasteSource>([clipboard]() -> std::optional<std::string> { return *clipboard; }));
  type_value(ControlSlot::Detail, "3");
  type_value(ControlSlot::Mix, "60");
  right_click(EMPTY_SPOT);
  EXPECT_TRUE(menu().enabled[7]);
  EXPECT_TRUE(menu().enabled[8]);
  choose("Copy Settings");
  EXPECT_NE(clipboard->find("Detail"), std::string::npos) << *clipboard;

  right_click(EMPTY_SPOT);
  choose("Init");
  const size_t steps = undo_steps();
  right_click(EMPTY_SPOT);
  choose("Paste Settings");
  EXPECT_EQ(value_of(*state, Param::Detail), 3.0f);
  EXPECT_EQ(value_of(*state, Param::Mix), 60.0f);
  EXPECT_EQ(undo_steps(), steps + 1);
  ASSERT_TRUE(state->undo());
  EXPECT_EQ(value_of(*state, Param::Detail), 4.0f) << "one undo takes the whole paste back";
  EXPECT_EQ(value_of(*state, Param::Mix), 100.0f);

  // Whatever the reader refuses, it says why, and nothing changes.
  *clipboard = "not a preset";
  right_click(EMPTY_SPOT);
  choose("Paste Settings");
  EXPECT_EQ(state->preset().notice(), model::Preset::parse(*clipboard).error());
  EXPECT_EQ(state->preset().notice(), "line 1: expected `key = value`, found \"not a preset\"");
  EXPECT_EQ(value_of(*state, Param::Detail), 4.0f);
}

TEST_F(ContextMenuTest, ZoomOffersTheStepsWithTheCurrentOneMarked) {
  state->offer_zoom({0.75f, 1.0f, 1.25f, 1.5f, 2.0f}, 1.25f);
  right_click(EMPTY_SPOT);
  choose("Zoom\u2026");
  const Seen seen = menu();
  EXPECT_EQ(seen.items, (std::vector<std::string>{"75%", "100%", "125%", "150%", "200%"}));
  EXPECT_EQ(seen.selected, 2u);
  choose("200%");
  EXPECT_EQ(driver.view.panel_count(), 0u);
  EXPECT_EQ(state->take_zoom_request(), 2.0f);
  EXPECT_EQ(state->take_zoom_request(), std::nullopt);
  // The zoom shown already is no request.
  right_click(EMPTY_SPOT);
  choose("Zoom\u2026");
  choose("125%");
  EXPECT_EQ(state->take_zoom_request(), std::nullopt);
}

}  // namespace context_menus_test
}  // namespace orvane::editor::view_test
