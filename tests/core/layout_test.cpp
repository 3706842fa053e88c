#include "core/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane::core {
namespace layout_test {

using Tag = ControlKind::Tag;

// A surface that exercises every rule at once: overlapping controls, display-only
// controls, a canvas, controls on pages, and tabs listed out of page order.
constexpr std::array<Control, 10> CONTROLS = {{
    {.rect = {0, 0, 50, 50}, .name = "low", .kind = ControlKind::of(Tag::Knob), .id = 0},
    {.rect = {25, 25, 50, 50}, .name = "high", .kind = ControlKind::of(Tag::Fader), .id = 1},
    {.rect = {100, 0, 50, 50}, .name = "canvas", .kind = ControlKind::of(Tag::Canvas), .id = 2},
    {.rect = {100, 0, 50, 50}, .name = "meter", .kind = ControlKind::of(Tag::Meter), .id = 3},
    {.rect = {200, 0, 50, 50}, .name = "scope", .kind = ControlKind::of(Tag::Scope), .id = 4},
    {.rect = {300, 0, 20, 20}, .name = "tab2", .kind = ControlKind::tab(2, "fx"), .id = 5},
    {.rect = {320, 0, 20, 20}, .name = "tab0", .kind = ControlKind::tab(0, "fx"), .id = 6},
    {.rect = {340, 0, 20, 20}, .name = "tab1", .kind = ControlKind::tab(1, "fx"), .id = 7},
    {.rect = {360, 0, 20, 20}, .name = "tab0b", .kind = ControlKind::tab(0, "fx"), .id = 8},
    {.rect = {0, 100, 50, 50},
     .name = "paged",
     .kind = ControlKind::of(Tag::Knob),
     .id = 9,
     .shown_on = ShownOn{0, 1}},
}};

// The second "fx" makes index 2 share a name with index 0, which the name lookup and the tab
// lookup treat differently. Pages refer to a group by its index in this array.
constexpr std::array<PageGroup, 3> GROUPS = {{
    {.name = "fx", .region = {300, 0, 100, 100}},
    {.name = "env", .region = {0, 100, 100, 100}},
    {.name = "fx", .region = {0, 0, 1, 1}},
}};

constexpr Layout LAYOUT{.controls = CONTROLS, .page_groups = GROUPS, .size = {400, 200}};

static_assert(LAYOUT.ids_match_positions());
// Dropping the first control puts id 1 at position 0, so the check has to fail.
static_assert(!Layout{.controls = std::span(CONTROLS).subspan(1)}.ids_match_positions());
static_assert(ControlKind::of(Tag::Tab).name() == "tab");
static_assert(ControlKind::of(Tag::Canvas).hit_testable());
// Pins the numeric value, so inserting or reordering tags ahead of `Radio` fails the build.
static_assert(static_cast<uint16_t>(Tag::Radio) == 11);

TEST(LayoutHitTest, LaterShownHitTestableControlsWin) {
  // The index in the list is the group and the element is its shown page: {1} means group 0 shows
  // page 1. The cases hold only spans over these vectors, so the vectors must outlive them.
  const std::vector<uint16_t> page0 = {0};
  const std::vector<uint16_t> page1 = {1};
  struct Case {
    const char* what;
    std::span<const uint16_t> shown;
    float x, y;
    std::optional<ControlId> expected;
  };
  // Rectangles are half-open. "low" covers 0 to 50 and "high" 25 to 75, so (30, 30) is in both and
  // the later id 1 wins, while x = 75 is already outside. At (120, 10) the meter comes later but
  // takes no hits, so the search goes on to the canvas, id 2.
  const Case cases[] = {
      {"left and top edges belong to the control", {}, 0, 0, 0},
      {"overlap goes to the later control", {}, 30, 30, 1},
      {"the right edge is outside", {}, 75, 30, std::nullopt},
      {"the bottom edge is outside", {}, 30, 75, std::nullopt},
      {"just inside the right and bottom edges", {}, 74.99f, 74.99f, 1},
      {"a meter on top of a canvas lets the canvas take it", {}, 120, 10, 2},
      {"a scope alone never hits", {}, 210, 10, std::nullopt},
      {"page 1 control hidden with no shown pages", {}, 10, 110, std::nullopt},
      {"page 1 control hidden while page 0 shows", page0, 10, 110, std::nullopt},
      {"page 1 control shown while page 1 shows", page1, 10, 110, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LAYOUT.hit_test_shown(c.shown, c.x, c.y), c.expected);
  }
}

TEST(LayoutShown, GroupsMissingFromTheListShowOnlyTheirFirstPage) {
  const auto on = [](uint16_t group, uint16_t page) {
    return Control{.shown_on = ShownOn{group, page}};
  };
  const std::vector<uint16_t> none;
  // Group 0 shows page 2 and group 1 shows page 0. Group 5 is past the end of the list and falls
  // back to page 0, so page 2 of it stays hidden.
  const std::vector<uint16_t> pages = {2, 0};
  // A control that names no page is shown whatever the list says.
  EXPECT_TRUE(is_shown(Control{}, none));
  EXPECT_TRUE(is_shown(on(0, 0), none));
  EXPECT_FALSE(is_shown(on(0, 1), none));
  EXPECT_TRUE(is_shown(on(0, 2), pages));
  EXPECT_FALSE(is_shown(on(0, 0), pages));
  EXPECT_TRUE(is_shown(on(1, 0), pages));
  EXPECT_TRUE(is_shown(on(5, 0), pages));
  EXPECT_FALSE(is_shown(on(5, 2), pages));
}

TEST(LayoutPageGroup, FindsTheFirstExactName) {
  // Index 2 has this name too; the first match is returned.
  EXPECT_EQ(LAYOUT.page_group("fx"), 0);
  EXPECT_EQ(LAYOUT.page_group("env"), 1);
  EXPECT_EQ(LAYOUT.page_group("FX"), std::nullopt);
  EXPECT_EQ(LAYOUT.page_group(""), std::nullopt);
  // The view is three characters long with a NUL at the end. It must not match "fx", so the
  // comparison has to use the full length and not stop at the NUL.
  EXPECT_EQ(LAYOUT.page_group(std::string_view("fx\0", 3)), std::nullopt);
}

TEST(LayoutTabs, OrdersByPageKeepingLayoutOrderOnTies) {
  std::vector<ControlId> ids;
  for (const Control* tab : LAYOUT.tabs(0)) {
    ids.push_back(tab->id);
  }
  // Ids 6 and 8 are both on page 0 and keep their layout order, then come page 1 (id 7) and page 2
  // (id 5). An unstable sort could swap the first two.
  EXPECT_EQ(ids, (std::vector<ControlId>{6, 8, 7, 5}));
  EXPECT_TRUE(LAYOUT.tabs(1).empty());
  // There are three groups, so index 3 is out of range and gives an empty result.
  EXPECT_TRUE(LAYOUT.tabs(3).empty());
  // A later group with the same name selects the same tabs: tabs name groups, not indices.
  EXPECT_EQ(LAYOUT.tabs(2).size(), 4u);
}

TEST(ControlKindEquality, RadioAndTabAlsoCompareTheirPayload) {
  struct Case {
    ControlKind a, b;
    bool equal;
  };
  // Index and group name count only for radio and tab kinds: a knob carrying 3 and "x" equals a
  // plain knob. The tag is compared as well, so a tab and a radio with the same payload differ.
  const Case cases[] = {
      {ControlKind::of(Tag::Knob), ControlKind::of(Tag::Knob), true},
      {ControlKind::of(Tag::Knob), ControlKind::of(Tag::Fader), false},
      {ControlKind{Tag::Knob, 3, "x"}, ControlKind::of(Tag::Knob), true},
      {ControlKind::radio(1, "mode"), ControlKind::radio(1, "mode"), true},
      {ControlKind::radio(1, "mode"), ControlKind::radio(2, "mode"), false},
      {ControlKind::radio(1, "mode"), ControlKind::radio(1, "other"), false},
      {ControlKind::tab(0, "fx"), ControlKind::radio(0, "fx"), false},
      {ControlKind::tab(0, "fx"), ControlKind::tab(0, "fx"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.name() << c.a.index << " vs " << c.b.name()
                                    << c.b.index);
    EXPECT_EQ(c.a == c.b, c.equal);
  }
}

}  // namespace layout_test
}  // namespace orvane::core
