// The dropdown menu: where it opens for a control, how wide it is, which row it starts
// on, and what choosing a row does to the parameter, the engine and the undo history.

#include "editor/dropdown_menu.h"

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "support/recording_link.h"

namespace orvane::editor {
namespace {

// Opens dropdown menus over small made-up surfaces and checks the rectangle, the labels, the
// starting row and the effect of choosing one. A Surface holds one dropdown bound to one
// parameter, together with the state and the recorded messages. The placement tests only build the
// menu and read its rectangle. The last test sends it keys and follows the choice into the model,
// the posted messages and the undo history.
constexpr std::string_view TWELVE[] = {"One", "Two", "Three", "Four", "Five", "Six",
                                       "Seven", "Eight", "Nine", "Ten", "Eleven", "Twelve"};
constexpr std::string_view WIDE[] = {"A", "A value name a good deal wider than the control it opens from"};

// Reads one parameter and accepts any control, so a layout can place dropdowns anywhere.
struct MenuBinding final : binding::Binding {
  explicit MenuBinding(uint32_t param) : param(param) {}
  void on_event(const core::ControlEvent&, model::Edit&, binding::ViewRequests&) override {}
  core::ControlState display(const model::Model&) const override { return {}; }
  std::span<const uint32_t> params() const override { return {&param, 1}; }
  std::expected<void, std::string> attach(const core::Control&, std::span<const model::ParamSpec>) override {
    return {};
  }
  uint32_t param;
};

// The index in this table is what the tests pass as the parameter: 0 has twelve steps, 1 is a
// toggle and 2 has the long label. Steps count from 0, so twelve names need a maximum of 11.
constexpr model::ParamSpec PARAMS[] = {
    {.kind = model::ParamKind::stepped(TWELVE), .name = "Count", .max = 11, .default_value = 7, .id = 1},
    {.kind = model::ParamKind::toggle(), .name = "Bypass", .id = 2},
    {.kind = model::ParamKind::stepped(WIDE), .name = "Wide", .id = 3},
};

core::Control dropdown(core::ControlId id, core::Rect rect) {
  return {rect, "menu", nullptr, core::ControlKind::of(core::ControlKind::Tag::Dropdown), id, {}};
}

// One surface holding one dropdown at `rect`, bound to `param`.
struct Surface {
  Surface(core::Size size, core::Rect rect, uint32_t param) : controls{dropdown(0, rect)}, layout{controls, {}, size} {
    std::vector<std::unique_ptr<binding::Binding>> bindings;
    bindings.push_back(std::make_unique<MenuBinding>(param));
    state = std::make_unique<EditorState>(layout, PARAMS, std::move(bindings),
                                          std::make_unique<test_support::RecordingLink>(sent, host));
  }
  std::array<core::Control, 1> controls;
  core::Layout layout;
  std::vector<bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  std::unique_ptr<EditorState> state;
};

TEST(DropdownMenu, OpensWhereThereIsRoom) {
  // Heights are 18 per row plus 6, so twelve rows need 222 and a toggle 42. Menus keep 2 from the
  // control. In the second row five rows fit above, 96 high, ending at 108, which is 2 short of
  // the control at 110. In the third, four rows below are enough to stay below.
  struct Row {
    const char* name;
    core::Size surface;
    core::Rect control;
    uint32_t param;
    core::Rect menu;
  } rows[] = {
      {"below, all twelve rows", {300, 400}, {20, 20, 60, 20}, 0, {20, 42, 60, 222}},
      {"above: more room there and one row below", {300, 150}, {20, 110, 60, 20}, 0, {20, 12, 60, 96}},
      {"below with four rows although above has more", {300, 300}, {20, 200, 60, 10}, 0, {20, 212, 60, 78}},
      {"kept 2 inside the right edge", {300, 400}, {280, 20, 18, 20}, 0, {298, 42, 60, 222}},
      {"a toggle's pair", {300, 400}, {20, 20, 60, 20}, 1, {20, 42, 60, 42}},
      {"never wider than the surface less 4", {200, 400}, {20, 20, 60, 20}, 2, {2, 42, 196, 42}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Surface surface(row.surface, row.control, row.param);
    const auto list = menu(*surface.state, 0, row.param, 1.0f);
    const core::Rect r = list->rect();
    // A menu kept off the right edge is placed by its right edge.
    EXPECT_FLOAT_EQ(row.menu.x == 298 ? r.x + r.w : r.x, row.menu.x);
    EXPECT_EQ(r.y, row.menu.y);
    EXPECT_EQ(r.h, row.menu.h);
    if (row.param == 0) {
      // The width depends on the font, so it is bounded by the label and the control instead of
      // being compared with the table.
      EXPECT_GT(r.w, 26.0f + Lettering::shared().width("Eleven", TEXT_SIZE, 1.0f) - 0.01f);
      EXPECT_LT(r.w, 60.0f + 0.01f) << "as wide as the control when the labels fit";
    } else {
      EXPECT_EQ(r.w, row.menu.w);
    }
  }
  Surface toggle({300, 400}, {20, 20, 60, 20}, 1);
  EXPECT_EQ(menu(*toggle.state, 0, 1, 1.0f)->items, (std::vector<std::string>{"Off", "On"}));
}

TEST(DropdownMenu, WidensForALongLabelAtTheDrawnScale) {
  // The surface is 1000 wide so that the limit of surface less 4 does not cut the label's width
  // short.
  Surface surface({1000, 400}, {20, 20, 40, 20}, 2);
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    // The label is measured at the scale it will be drawn at, and the menu must use the same
    // measurement plus 26 around the text.
    const float label = Lettering::shared().width(WIDE[1], TEXT_SIZE, scale);
    EXPECT_FLOAT_EQ(menu(*surface.state, 0, 2, scale)->rect().w, label + 26.0f);
  }
}

TEST(DropdownMenu, ChoosingARowIsOneGestureAndOneUndoStep) {
  Surface surface({300, 400}, {20, 20, 60, 20}, 0);
  EditorState& state = *surface.state;
  auto list = menu(state, 0, 0, 1.0f);
  EXPECT_EQ(list->selected, 7u) << "the current value";
  // The menu starts on row 7, so one ArrowDown moves to row 8 and Enter chooses it.
  list->input({core::RawKind::Key{core::Key::named(core::Key::Tag::ArrowDown), {}, true}, 0}, state);
  const Reply reply = list->input({core::RawKind::Key{core::Key::named(core::Key::Tag::Enter), {}, true}, 0}, state);
  EXPECT_TRUE(std::holds_alternative<Reply::Close>(reply.value));
  EXPECT_EQ(state.model().value(0), 8.0f);
  std::vector<bridge::MessageKind> kinds;
  for (const auto& m : surface.sent) {
    // Only messages for parameter 0 are compared, so anything else that was posted does not
    // disturb the expected sequence.
    if (m.index == 0) kinds.push_back(m.kind);
  }
  EXPECT_EQ(kinds, (std::vector{bridge::MessageKind::Begin, bridge::MessageKind::Value, bridge::MessageKind::End}));
  // The whole choice is a single history entry, and undoing it returns straight to 7.
  EXPECT_EQ(state.model().history().undo_entries().size(), 1u);
  EXPECT_TRUE(state.undo());
  EXPECT_EQ(state.model().value(0), 7.0f);
}

}  // namespace
}  // namespace orvane::editor
