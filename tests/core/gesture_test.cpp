#include "core/gesture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orvane::core {
namespace gesture_test {

using Tag = ControlKind::Tag;
using Event = ControlEvent;
using Lines = std::vector<std::string>;

// These ids equal the positions in the control table below, and the expected lines spell them as
// digits.
constexpr ControlId A = 0;
constexpr ControlId B = 1;
constexpr ControlId PAGED = 3;

// The meter is there to be ignored by hit testing. The paged knob takes input only after its page
// has been shown, so it stays out of the way of the other tests.
constexpr std::array<Control, 4> CONTROLS = {{
    {.rect = {0, 0, 64, 64}, .name = "a", .kind = ControlKind::of(Tag::Knob), .id = 0},
    {.rect = {100, 0, 64, 64}, .name = "b", .kind = ControlKind::of(Tag::Knob), .id = 1},
    {.rect = {200, 0, 20, 64}, .name = "meter", .kind = ControlKind::of(Tag::Meter), .id = 2},
    {.rect = {300, 0, 40, 40},
     .name = "paged",
     .kind = ControlKind::of(Tag::Knob),
     .id = 3,
     .shown_on = ShownOn{0, 1}},
}};
constexpr Layout LAYOUT{.controls = CONTROLS, .size = {400, 100}};

constexpr Point ON_A{20, 20};
constexpr Point ON_B{120, 20};
constexpr Point ON_METER{210, 20};
constexpr Point ON_PAGED{310, 10};
// Lies in the gap between the first knob, which ends at x = 64, and the second, which starts at x
// = 100.
constexpr Point NOWHERE{80, 20};

// One line per event, with the payload parts that decide a gesture's meaning.
std::string describe(ControlId id, const Event& event) {
  // Indexed by the position of the event's type in its variant, so the names must keep that order.
  // A type added to the variant needs its name here at the same place, or later names shift and
  // the lookup can run past the end.
  static constexpr std::array<const char*, 14> NAMES = {
      "DropFiles", "DropItems", "Press",      "Release",   "Click",
      "DragStart", "Drag",      "DragEnd",    "Wheel",     "HoverEnter",
      "HoverMove", "HoverLeave", "ShowTip",   "KeyInput"};
  std::string line = std::to_string(id) + " " + NAMES[event.value.index()];
  if (const auto* click = event.as<Event::Click>()) {
    line += " " + std::to_string(click->count);
  } else if (const auto* end = event.as<Event::DragEnd>()) {
    line += end->over ? " over " + std::to_string(*end->over) : " over none";
  }
  return line;
}

// Feeds a recogniser and collects what it says, the way an editor view drives one.
struct Stream {
  GestureRecognizer recognizer;
  // Events pile up here over several inputs until a test takes or clears them.
  ControlEvents out;

  void feed(RawKind kind, double time) { recognizer.handle(LAYOUT, {std::move(kind), time}, out); }
  void down(double t, Point p, Button b = Button::left(), Modifiers m = {}) {
    feed(RawKind::Down{m, p, b}, t);
  }
  void up(double t, Point p, Button b = Button::left(), Modifiers m = {}) {
    feed(RawKind::Up{m, p, b}, t);
  }
  void move(double t, Point p, Modifiers m = {}) { feed(RawKind::Move{m, p}, t); }
  void wheel(double t, Point p, Delta d) { feed(RawKind::Wheel{{}, p, d}, t); }
  void key(double t, Key k, bool pressed = true) { feed(RawKind::Key{k, {}, pressed}, t); }
  // A press and release at one point with no move between them, so any hover event comes from the
  // release.
  void click(double t_down, double t_up, Point p) {
    down(t_down, p);
    up(t_up, p);
  }
  void tick(double t) { recognizer.tick(t, out); }

  // The events so far, described, and forgotten.
  Lines take() {
    Lines lines;
    for (const auto& [id, event] : out) {
      lines.push_back(describe(id, event));
    }
    out.clear();
    return lines;
  }
  // Keeps the counts of the clicks alone but empties the whole list, so other events collected so
  // far are lost as well.
  std::vector<int> click_counts() {
    std::vector<int> counts;
    for (const auto& [id, event] : out) {
      if (const auto* click = event.as<Event::Click>()) {
        counts.push_back(click->count);
      }
    }
    out.clear();
    return counts;
  }
};

TEST(GestureThreshold, MovingExactlyTheThresholdStillClicksAndBeyondItDrags) {
  struct Case {
    Delta moved;
    Lines expected;
  };
  // No move comes before the press, so the pointer is not yet hovering. Hover is brought up to
  // date at the release, which is why the enter event comes last.
  const Lines click = {"0 Press", "0 Release", "0 Click 1", "0 HoverEnter"};
  const Lines drag = {"0 Press",   "0 DragStart",      "0 Drag",
                      "0 Release", "0 DragEnd over 0", "0 HoverEnter"};
  // The limit is 3 units of straight-line distance. The diagonal case moves just 2.2 on each axis,
  // but its length is about 3.11, so it drags.
  const Case cases[] = {
      {{3.0f, 0}, click},
      {{0, -3.0f}, click},
      {{3.01f, 0}, drag},
      {{0, -3.01f}, drag},
      {{-2.2f, 2.2f}, drag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "moved " << c.moved.dx << ", " << c.moved.dy);
    Stream s;
    const Point to{ON_A.x + c.moved.dx, ON_A.y + c.moved.dy};
    s.down(0, ON_A);
    s.move(10, to);
    s.up(20, to);
    EXPECT_EQ(s.take(), c.expected);
  }
}

TEST(GestureDrag, ReportsPressPositionThenDeltasFromTheLastMove) {
  Stream s;
  const Modifiers shift{.shift = true};
  // Shift is held throughout so that the payload checks also prove the modifiers are passed on
  // with each event.
  s.down(0, ON_A, Button::left(), shift);
  s.move(10, {20, 25}, shift);
  s.move(20, {22, 15}, shift);
  EXPECT_TRUE(s.recognizer.dragging());
  EXPECT_EQ(s.recognizer.pressed(), A);
  // Press, drag start and two drags. The first move yields both the start and a drag, so its
  // distance is not lost.
  ASSERT_EQ(s.out.size(), 4u);
  EXPECT_EQ(s.out[1].second, Event(Event::DragStart{shift, ON_A}));
  // The first delta counts from the press at (20, 20), giving (0, 5). The next counts from the
  // previous move, from (20, 25) to (22, 15), giving (2, -10).
  EXPECT_EQ(s.out[2].second, Event(Event::Drag{shift, {0, 5}, {20, 25}}));
  EXPECT_EQ(s.out[3].second, Event(Event::Drag{shift, {2, -10}, {22, 15}}));
  s.out.clear();

  s.up(30, {22, 15}, Button::left(), shift);
  // At least two, because a hover event follows the end of the drag.
  ASSERT_GE(s.out.size(), 2u);
  EXPECT_EQ(s.out[0].second, Event(Event::Release{shift, {22, 15}, Button::left()}));
  EXPECT_EQ(s.out[1].second, Event(Event::DragEnd{A, shift}));
  EXPECT_FALSE(s.recognizer.dragging());
  EXPECT_EQ(s.recognizer.pressed(), std::nullopt);
}

TEST(GestureDrag, EndReportsTheHitTestableControlUnderTheRelease) {
  struct Case {
    const char* what;
    Point release;
    Lines expected_tail;
  };
  // The end of the drag goes to the control that was pressed and names the one under the pointer.
  // Hover changes after that, and solely when a control that can be hit is there, so the meter
  // counts as empty space.
  const Case cases[] = {
      {"over another control", ON_B, {"0 DragEnd over 1", "1 HoverEnter"}},
      {"over empty space", NOWHERE, {"0 DragEnd over none"}},
      {"over a meter", ON_METER, {"0 DragEnd over none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s;
    s.down(0, ON_A);
    s.move(10, c.release);
    s.out.clear();
    s.up(20, c.release);
    Lines expected = {"0 Release"};
    expected.insert(expected.end(), c.expected_tail.begin(), c.expected_tail.end());
    EXPECT_EQ(s.take(), expected);
  }
}

TEST(GestureClickCount, CountsPressesWithinTheWindowAfterTheLastClick) {
  struct Case {
    const char* what;
    double gap;        // from the first release to the second press
    double hold;       // how long the second press lasts
    bool other_first;  // a click on another control happens inside the gap
    std::vector<int> expected_on_a;
  };
  // The window runs from the release at 50 to the next press and includes its end: a press at 450
  // counts as the second, one at 451 starts again. How long the second press is held does not
  // matter, and a click on another control breaks the series.
  const Case cases[] = {
      {"at the window", 400, 10, false, {1, 2}},
      {"one ms late", 401, 10, false, {1, 1}},
      {"slow second release", 400, 600, false, {1, 2}},
      {"another control in between", 300, 10, true, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s;
    s.click(0, 50, ON_A);
    std::vector<int> counts = s.click_counts();
    if (c.other_first) {
      s.click(100, 150, ON_B);
      s.out.clear();
    }
    s.click(50 + c.gap, 50 + c.gap + c.hold, ON_A);
    const std::vector<int> second = s.click_counts();
    counts.insert(counts.end(), second.begin(), second.end());
    EXPECT_EQ(counts, c.expected_on_a);
  }
}

TEST(GestureClickCount, KeepsCountingAndSaturatesInsteadOfWrapping) {
  Stream s;
  std::vector<int> counts;
  for (int i = 0; i < 300; ++i) {
    // Each press comes 15 ms after the previous release, well inside the window, so the series
    // never breaks.
    s.click(i * 20.0, i * 20.0 + 5, ON_A);
    const std::vector<int> c = s.click_counts();
    counts.insert(counts.end(), c.begin(), c.end());
  }
  ASSERT_EQ(counts.size(), 300u);
  EXPECT_EQ(counts[2], 3);
  // Index 254 is the 255th click, where the count reaches its ceiling. The 300th must still say
  // 255; an 8-bit counter that wrapped would say 44.
  EXPECT_EQ(counts[254], 255);
  EXPECT_EQ(counts[299], 255);
}

TEST(GestureButtons, OtherButtonsPressAndReleaseButNeverClickOrDrag) {
  struct Case {
    Button pressed;
    Button stray;  // released first; must be ignored
  };
  // The last pair differs only in its button number, so a release must match the whole button and
  // not just its tag.
  const Case cases[] = {
      {Button::right(), Button::left()},
      {Button::middle(), Button::right()},
      {Button::other(8), Button::other(9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pressed.tag));
    Stream s;
    s.down(0, ON_A, c.pressed);
    // Far beyond the drag distance but still on the same knob, so a left press would have started
    // a drag here.
    s.move(10, {60, 60});
    s.up(20, {60, 60}, c.stray);
    // The release of a different button must leave the press open until its own button comes up.
    EXPECT_EQ(s.recognizer.pressed(), A);
    s.up(30, {60, 60}, c.pressed);
    EXPECT_EQ(s.take(), (Lines{"0 Press", "0 Release", "0 HoverEnter"}));
  }
}

// While one button is down, another press is dropped together with its release. Focus stays on the
// first control, and the first press still ends in a click.
TEST(GestureButtons, ASecondPressDuringAPressIsIgnored) {
  Stream s;
  s.down(0, ON_A);
  s.down(10, ON_B, Button::right());
  s.up(20, ON_B, Button::right());
  s.up(30, ON_A);
  EXPECT_EQ(s.take(), (Lines{"0 Press", "0 Release", "0 Click 1", "0 HoverEnter"}));
  EXPECT_EQ(s.recognizer.focused(), A);
}

TEST(GestureKeys, GoToTheLastPressedControlAndAreLostAfterPressingEmptySpace) {
  Stream s;
  const Key enter = Key::named(Key::Tag::Enter);
  // Nothing has been pressed yet, so no control has focus and the key is dropped.
  s.key(0, enter);
  EXPECT_TRUE(s.out.empty());

  s.click(10, 20, ON_B);
  s.out.clear();
  // A key release is delivered like a key press, with its flag set to false.
  s.key(30, Key::of_char(U'x'), false);
  ASSERT_EQ(s.out.size(), 1u);
  EXPECT_EQ(s.out[0],
            (std::pair<ControlId, Event>{B, Event::KeyInput{Key::of_char(U'x'), {}, false}}));
  s.out.clear();

  s.click(40, 50, NOWHERE);
  s.key(60, enter);
  // The one event is the pointer leaving the second knob, noticed through the click elsewhere. The
  // key adds nothing because pressing empty space took the focus away.
  EXPECT_EQ(s.take(), Lines{"1 HoverLeave"});
  EXPECT_EQ(s.recognizer.focused(), std::nullopt);
}

TEST(GestureWheel, ReachesTheHitTestableControlUnderThePointerWhateverIsPressed) {
  Stream s;
  // The wheel neither reaches the meter nor falls through to some other control.
  s.wheel(0, ON_METER, {0, 1});
  s.wheel(0, NOWHERE, {0, 1});
  EXPECT_TRUE(s.out.empty());

  s.down(10, ON_A);
  s.move(20, {40, 40});
  s.out.clear();
  // The wheel goes to the knob under its own position although the first knob is being dragged,
  // and the drag carries on.
  s.wheel(30, ON_B, {0, -2});
  ASSERT_EQ(s.out.size(), 1u);
  EXPECT_EQ(s.out[0], (std::pair<ControlId, Event>{B, Event::Wheel{{}, {0, -2}}}));
  EXPECT_TRUE(s.recognizer.dragging());
}

TEST(GestureTooltip, ShowsOnceAfterTheDwellAndRestartsOnEveryMove) {
  struct Case {
    double rest;
    Lines expected;
  };
  // The dwell is 500 ms and includes its end: nothing at 499, a tip at 500. A late tick at 5000
  // still yields just one.
  const Case cases[] = {{499, {}}, {500, {"0 ShowTip"}}, {5000, {"0 ShowTip"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    Stream s;
    s.move(1000, ON_A);
    EXPECT_EQ(s.take(), (Lines{"0 HoverEnter", "0 HoverMove"}));
    s.tick(1000 + c.rest);
    EXPECT_EQ(s.take(), c.expected);
    if (!c.expected.empty()) {
      s.tick(1000 + c.rest + 1000);
      EXPECT_EQ(s.take(), Lines{}) << "a tip shows once per rest";
    }
  }

  Stream s;
  s.move(0, ON_A);
  s.tick(400);
  // This move restarts the dwell at 450, so 949 is one millisecond short and 950 is the first tick
  // that may show the tip.
  s.move(450, {21, 20});
  s.tick(949);
  // A tip shown too early would be dropped here and, as it shows once per rest, be missing at 950,
  // so the comparison below still catches it.
  s.out.clear();
  s.tick(950);
  EXPECT_EQ(s.take(), Lines{"0 ShowTip"});
}

TEST(GestureTooltip, PressLeaveAndHoverChangesControlTheDwell) {
  Stream s;
  s.move(0, ON_A);
  s.click(100, 150, ON_A);
  // The press ended the dwell and the release did not start a new one, so a tick long afterwards
  // shows nothing.
  s.tick(2000);
  EXPECT_EQ(s.take(), (Lines{"0 HoverEnter", "0 HoverMove", "0 Press", "0 Release", "0 Click 1"}));

  s.move(2000, ON_B);
  // Moving onto the meter leaves the knob without entering anything, so no tip is due by the tick
  // at 3000.
  s.move(2100, ON_METER);
  s.tick(3000);
  EXPECT_EQ(s.take(), (Lines{"0 HoverLeave", "1 HoverEnter", "1 HoverMove", "1 HoverLeave"}));

  s.move(3000, ON_A);
  s.feed(RawKind::Leave{}, 3100);
  s.tick(4000);
  EXPECT_EQ(s.take(), (Lines{"0 HoverEnter", "0 HoverMove", "0 HoverLeave"}));
  EXPECT_EQ(s.recognizer.hovered(), std::nullopt);
}

TEST(GestureInterruption, EndsADragWithoutTargetAndBreaksTheDoubleClick) {
  enum class How { FocusLost, Cancel };
  for (How how : {How::FocusLost, How::Cancel}) {
    SCOPED_TRACE(how == How::FocusLost ? "focus lost" : "cancel");
    Stream s;
    s.click(0, 50, ON_A);
    // This press falls within the double-click window of the first click, so the interruption has
    // a running series to break.
    s.down(100, ON_A, Button::left(), Modifiers{.alt = true});
    s.move(110, {40, 40}, Modifiers{.alt = true});
    s.out.clear();
    if (how == How::FocusLost) {
      s.feed(RawKind::FocusLost{}, 120);
    } else {
      s.recognizer.cancel(s.out);
    }
    ASSERT_EQ(s.out.size(), 1u);
    // The drag ends without a target although the pointer is over a control, and without the alt
    // key that was held.
    EXPECT_EQ(s.out[0], (std::pair<ControlId, Event>{A, Event::DragEnd{std::nullopt, {}}}));
    EXPECT_FALSE(s.recognizer.dragging());
    // Losing window focus also clears the focused control, while a cancel keeps it so that keys
    // still reach it.
    EXPECT_EQ(s.recognizer.focused(), how == How::FocusLost ? std::nullopt : std::optional(A));
    s.out.clear();

    // The button is still down when the interruption comes, so its late release must produce
    // nothing.
    s.up(130, {40, 40});
    EXPECT_TRUE(s.out.empty());
    // Only 150 ms after the first click's release, so the count would go on from 1 had the
    // interruption not reset it.
    s.click(200, 250, ON_A);
    const std::vector<int> counts = s.click_counts();
    EXPECT_EQ(counts, std::vector<int>{1});
  }
}

TEST(GestureInterruption, CancelWithoutADragOnlyForgetsThePress) {
  Stream s;
  s.down(0, ON_A);
  s.out.clear();
  // Nothing had been dragged, so there is no drag end to report and the press is dropped silently.
  s.recognizer.cancel(s.out);
  // The orphaned release yields no event at all, not even the hover that normally follows a
  // release.
  s.up(10, ON_A);
  EXPECT_TRUE(s.out.empty());
  EXPECT_EQ(s.recognizer.pressed(), std::nullopt);
}

TEST(GestureDrop, CopiesThePayloadToTheControlUnderTheDrop) {
  Stream s;
  const DropPayload files{DropPayload::Files{{"/tmp/a.preset", "/tmp/b.presetbank"}}};
  const DropPayload items{DropPayload::Items{{7, 9}}};
  // The same payload is fed three times, to a knob, the meter and empty space, and only the knob
  // receives it.
  s.feed(RawKind::Drop{files, ON_A}, 0);
  s.feed(RawKind::Drop{items, ON_B}, 0);
  s.feed(RawKind::Drop{files, ON_METER}, 0);
  s.feed(RawKind::Drop{files, NOWHERE}, 0);
  ASSERT_EQ(s.out.size(), 2u);
  EXPECT_EQ(s.out[0], (std::pair<ControlId, Event>{
                          A, Event::DropFiles{{"/tmp/a.preset", "/tmp/b.presetbank"}}}));
  EXPECT_EQ(s.out[1], (std::pair<ControlId, Event>{B, Event::DropItems{{7, 9}}}));
}

TEST(GesturePages, HiddenControlsTakeNoPointerAndLoseHoverAndFocusSilently) {
  Stream s;
  // The paged knob is hidden until its page is shown, so a pointer over it finds nothing.
  s.move(0, ON_PAGED);
  EXPECT_TRUE(s.out.empty());

  const std::vector<uint16_t> page1 = {1};
  s.recognizer.set_shown_pages(LAYOUT, page1);
  s.move(10, ON_PAGED);
  s.click(20, 30, ON_PAGED);
  EXPECT_EQ(s.take(), (Lines{"3 HoverEnter", "3 HoverMove", "3 Press", "3 Release", "3 Click 1"}));
  EXPECT_EQ(s.recognizer.focused(), PAGED);

  // Starts a fresh dwell on the visible knob, so that hiding it has a pending tip to discard as
  // well as hover and focus.
  s.move(40, ON_PAGED);
  s.out.clear();
  const std::vector<uint16_t> page0 = {0};
  // Hiding the page drops hover and focus without a leave event, so code that tracks hover from
  // events alone would not hear of it.
  s.recognizer.set_shown_pages(LAYOUT, page0);
  EXPECT_EQ(s.recognizer.hovered(), std::nullopt);
  EXPECT_EQ(s.recognizer.focused(), std::nullopt);
  // Well past the dwell that began at 40. The tick, the key and the move must each find no target.
  s.tick(1000);
  s.key(1000, Key::of_char(U'a'));
  s.move(1010, {311, 10});
  EXPECT_TRUE(s.out.empty());
}

}  // namespace gesture_test
}  // namespace orvane::core
