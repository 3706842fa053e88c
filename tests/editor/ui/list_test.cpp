// Lists: geometry of rows and the scroll bar, choosing with the pointer, keyboard
// navigation, the thumb and the wheel, and what a list paints.

#include "editor/ui/list.h"

#include <gtest/gtest.h>

#include "core/pixels.h"
#include "editor/ui/theme.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace list_test {

std::vector<std::string> numbered(size_t n) {
  std::vector<std::string> items;
  for (size_t i = 0; i < n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

class ListTest : public ViewTest {
 protected:
  // A list of `n` rows at (10, 10), `h` high, that records what it chose.
  List make(size_t n, float h = 150.0f) {
    return List({10, 10, 120, h}, numbered(n), [this](size_t row, EditorState&) {
      chosen.push_back(row);
      return Reply{Reply::Close{}};
    });
  }
  Reply send(List& list, const RawInput& input) { return list.input(input, *state); }
  static RawInput key_of(core::Key::Tag tag) { return key(tag, 0); }

  std::vector<size_t> chosen;
};

TEST_F(ListTest, TwentyRowsOverflowIntoABarThreeDoNot) {
  List long_list = make(20);
  EXPECT_FLOAT_EQ(long_list.visible_height(), 144.0f);
  EXPECT_FLOAT_EQ(long_list.overflow(), 216.0f);
  ASSERT_TRUE(long_list.has_bar());
  EXPECT_EQ(long_list.thumb(), std::make_pair(15.0f, 71.0f)) << "56 high at the track's top";
  long_list.scroll = 216.0f;
  EXPECT_EQ(long_list.thumb().second, 10.0f + 5.0f + 140.0f) << "at the end it ends with the track";
  EXPECT_FLOAT_EQ(long_list.row_rect(0).w, 110.0f) << "rows leave room for the bar";

  List short_list = make(3);
  EXPECT_FALSE(short_list.has_bar());
  EXPECT_FLOAT_EQ(short_list.row_rect(0).w, 118.0f);
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(short_list, wheel({50, 50}, -3.0f, 0)).value));
  EXPECT_FLOAT_EQ(short_list.scroll, 0.0f);
}

TEST_F(ListTest, ARowIsChosenOnlyWhenPressAndReleaseMeetOnIt) {
  List list = make(5);
  const Point row2{50, 13 + 18 * 2 + 9};
  const Point row3{50, 13 + 18 * 3 + 9};
  send(list, press(row2, 0));
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(list, release(row3, 10)).value));
  EXPECT_EQ(list.selected, 2u) << "the press selects";
  EXPECT_TRUE(chosen.empty());
  send(list, press(row2, 20));
  EXPECT_TRUE(std::holds_alternative<Reply::Close>(send(list, release(row2, 30)).value));
  EXPECT_EQ(chosen, (std::vector<size_t>{2}));

  send(list, press({50, 13 + 18 * 5 + 9}, 40));
  EXPECT_FALSE(list.pressed) << "below the last row";
  EXPECT_EQ(list.cursor(row3), core::CursorShape::PointingHand);
  EXPECT_EQ(list.cursor({50, 140}), core::CursorShape::Arrow);
}

TEST_F(ListTest, KeysMoveTheSelectionAndKeepItInView) {
  using Tag = core::Key::Tag;
  struct Row {
    const char* name;
    size_t items;
    float height;
    std::optional<size_t> from;
    Tag key;
    size_t to;
  } rows[] = {
      {"PageDown with 8 rows in view", 10, 150, 5, Tag::PageDown, 9},
      {"PageUp stops at the top", 10, 150, 5, Tag::PageUp, 0},
      {"ArrowDown at the last row stays", 10, 150, 9, Tag::ArrowDown, 9},
      {"ArrowUp without a selection", 10, 150, std::nullopt, Tag::ArrowUp, 0},
      {"PageDown without a selection", 10, 150, std::nullopt, Tag::PageDown, 0},
      {"End", 30, 150, 3, Tag::End, 29},
      {"Home", 30, 150, 20, Tag::Home, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    List list = make(row.items, row.height);
    list.selected = row.from;
    EXPECT_TRUE(std::holds_alternative<Reply::Redraw>(send(list, key_of(row.key)).value));
    EXPECT_EQ(list.selected, row.to);
    const core::Rect shown = list.row_rect(row.to);
    EXPECT_GE(shown.y, 13.0f);
    EXPECT_LE(shown.y + shown.h, 13.0f + list.visible_height()) << "the selected row is in view";
  }
  List list = make(4);
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(list, key_of(Tag::Enter)).value)) << "nothing to choose";
  list.selected = 1;
  send(list, key_of(Tag::Enter));
  EXPECT_EQ(chosen, (std::vector<size_t>{1}));
  List empty = make(0);
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(empty, key_of(Tag::ArrowDown)).value));
}

TEST_F(ListTest, TheThumbTheTrackAndTheWheelScrollWithinBounds) {
  List list = make(20);
  // Grab the thumb and pull it past the end: the scroll stops at the overflow.
  send(list, press({125, 20}, 0));
  ASSERT_TRUE(list.drag);
  send(list, move({125, 60}, 10));
  EXPECT_NEAR(list.scroll, 40.0f * 216.0f / (140.0f - 56.0f), 1e-3);
  send(list, move({125, 400}, 20));
  EXPECT_FLOAT_EQ(list.scroll, 216.0f);
  send(list, release({125, 400}, 30));
  EXPECT_FALSE(list.drag);
  EXPECT_TRUE(chosen.empty());

  // Pressing the track above the thumb turns back one page less a row.
  send(list, press({125, 20}, 40));
  EXPECT_FLOAT_EQ(list.scroll, 216.0f - 126.0f);
  send(list, release({125, 20}, 50));
  send(list, wheel({50, 50}, 1.0f, 60));
  EXPECT_FLOAT_EQ(list.scroll, 216.0f - 126.0f - 18.0f);
  send(list, wheel({50, 50}, 100.0f, 70));
  EXPECT_FLOAT_EQ(list.scroll, 0.0f);
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(list, wheel({50, 50}, 1.0f, 80)).value));
}

TEST_F(ListTest, HoverRepaintsTheRowsLeftAndEntered) {
  List list = make(5);
  auto reply = send(list, move({50, 13 + 9}, 0));
  ASSERT_NE(reply.as<Reply::Damage>(), nullptr);
  EXPECT_EQ(reply.as<Reply::Damage>()->rects, (std::vector<core::Rect>{list.row_rect(0)}));
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(list, move({60, 13 + 10}, 10)).value));
  reply = send(list, move({50, 13 + 18 + 9}, 20));
  EXPECT_EQ(reply.as<Reply::Damage>()->rects, (std::vector<core::Rect>{list.row_rect(0), list.row_rect(1)}));
}

TEST_F(ListTest, TheSelectedRowIsWashedInTheAccentAndOpeningCentresIt) {
  List list = make(30);
  list.open_at(20);
  EXPECT_FLOAT_EQ(list.scroll, 18.0f * 20 - (144.0f - 18.0f) / 2.0f);
  list.open_at(29);
  EXPECT_FLOAT_EQ(list.scroll, list.overflow()) << "not past the end";

  List small = make(3);
  small.selected = 1;
  core::Image frame(140, 170);
  small.draw(frame.pixels(), core::Transform{});
  const Theme theme;
  // The accent over the panel colour, at a point of row 1 left of its text.
  const core::Rgba panel = theme.panel.rgba();
  const core::Rgba accent = theme.accent.rgba();
  const auto mix = [&](float under, float over) {
    return static_cast<int>(std::lround((under * (1 - accent.a) + over * accent.a) * 255));
  };
  const uint32_t pixel = frame.at(13, 13 + 18 + 2);
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), mix(panel.r, accent.r), 2);
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), mix(panel.g, accent.g), 2);
  const uint32_t unselected = frame.at(13, 13 + 2);
  EXPECT_NEAR(static_cast<int>((unselected >> 16) & 0xFF), theme.panel.r, 2);
}

}  // namespace list_test
}  // namespace orvane::editor::view_test
