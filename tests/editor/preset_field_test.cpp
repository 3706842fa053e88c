// The preset field shows the notice, else the name, else "Init"; marks modified values with
// a "*" only when no notice hides them; keeps its text between the chevron margins; and
// asks for a redraw only when what it shows changed.

#include "editor/preset_field.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/native.h"
#include "editor/editor_state.h"
#include "editor/ui/theme.h"
#include "support/pixel_match.h"

namespace orvane::editor {
namespace preset_field_test {

constexpr model::ParamSpec TABLE[] = {{.name = "Amount", .min = 0, .max = 1, .default_value = 0, .id = 1}};
constexpr core::Layout NO_CONTROLS{{}, {}, {100.0f, 50.0f}};
constexpr float SCALE = 2.0f;

TEST(PresetField, UpdateReportsOnlyChangesOfWhatItShows) {
  const float defaults[] = {0};
  auto ends = bridge::bridge_with_frame(defaults, 64, 0);
  EditorState state(NO_CONTROLS, TABLE, {}, std::make_unique<bridge::UiLink>(std::move(ends.ui)));
  PresetField field(Lettering::shared());

  EXPECT_FALSE(field.update(state)) << "a new field already shows an empty record";
  struct Step {
    const char* what;
    std::function<void(PresetSession&)> change;
    bool changed;
  } steps[] = {
      {"a name", [](PresetSession& p) { p.rename("Warm Pad"); }, true},
      {"the same name again", [](PresetSession& p) { p.rename("Warm Pad"); }, false},
      {"a comment, which the field does not show",
       [](PresetSession& p) { p.restore_ui_state(std::vector<model::UiEntry>{{"preset.name", "Warm Pad"}, {"preset.comment", "soft"}}); }, false},
      {"the modified mark", [](PresetSession& p) { p.note_edit(); }, true},
      {"a notice", [](PresetSession& p) { p.set_notice("Saved"); }, true},
      {"the notice cleared", [](PresetSession& p) { p.clear_notice(); }, true},
      {"the name cleared", [](PresetSession& p) { p.forget(); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(state.preset());
    EXPECT_EQ(field.update(state), step.changed);
    EXPECT_EQ(field.shown(), (FieldText{state.preset().name(), state.preset().notice(), state.preset().modified()}));
    EXPECT_FALSE(field.update(state));
  }
}

// A field showing `text` at (10, 5, w, 22), drawn at scale 2 onto a transparent frame.
core::Image drawn(const FieldText& text, float w) {
  const float defaults[] = {0};
  auto ends = bridge::bridge_with_frame(defaults, 64, 0);
  EditorState state(NO_CONTROLS, TABLE, {}, std::make_unique<bridge::UiLink>(std::move(ends.ui)));
  if (text.name) state.preset().rename(*text.name);
  if (text.notice) state.preset().set_notice(*text.notice);
  if (text.modified) state.preset().note_edit();
  PresetField field(Lettering::shared());
  field.update(state);
  core::Image frame(460, 60);
  field.draw(frame.pixels(), {10, 5, w, 22}, core::Transform::scale_then_translate(SCALE, 0, 0), core::ControlState{});
  return frame;
}

// The device columns where `a` and `b` differ, as [first, last]; {1, 0} when they never do.
std::pair<uint32_t, uint32_t> differing_columns(const core::Image& a, const core::Image& b) {
  std::pair<uint32_t, uint32_t> span{1, 0};
  for (uint32_t y = 0; y < a.height(); ++y) {
    for (uint32_t x = 0; x < a.width(); ++x) {
      if (a.at(x, y) == b.at(x, y)) continue;
      if (span.first > span.second) span = {x, x};
      span = {std::min(span.first, x), std::max(span.second, x)};
    }
  }
  return span;
}

TEST(PresetField, ShowsTheNoticeThenTheNameThenInit) {
  EXPECT_TRUE(same(drawn({std::nullopt, std::nullopt, false}, 200), drawn({"Init", std::nullopt, false}, 200)));
  EXPECT_TRUE(same(drawn({"Lead", "Saved “Lead”", false}, 200), drawn({"Other", "Saved “Lead”", false}, 200)));
  EXPECT_FALSE(same(drawn({"Lead", std::nullopt, false}, 200), drawn({"Other", std::nullopt, false}, 200)));
}

TEST(PresetField, TheModifiedMarkShowsOnlyWithoutANotice) {
  EXPECT_TRUE(same(drawn({"Lead", "Imported", true}, 200), drawn({"Lead", "Imported", false}, 200)));
  // Without a notice the mark sits in the 8 units left of the right chevron margin: the
  // field spans 10..210, so the mark lies in 186..194, pixels 372..388.
  const auto [first, last] = differing_columns(drawn({"Lead", std::nullopt, true}, 200), drawn({"Lead", std::nullopt, false}, 200));
  ASSERT_LE(first, last) << "no mark drawn";
  EXPECT_GE(first, 372u);
  EXPECT_LE(last, 388u);
}

TEST(PresetField, TextStaysBetweenTheChevronMargins) {
  const std::string long_name(60, 'W');
  struct Row {
    float w;
    float margin;  // a quarter of the width below 64 units, else 16
  } rows[] = {{40, 10}, {63, 15.75f}, {64, 16}, {200, 16}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.w);
    // Differences between two texts come from the text alone, which is cut to L..R.
    const auto [first, last] = differing_columns(drawn({long_name, std::nullopt, false}, row.w), drawn({"", std::nullopt, false}, row.w));
    ASSERT_LE(first, last);
    EXPECT_GE(first, static_cast<uint32_t>(SCALE * (10 + row.margin)));
    EXPECT_LE(last, static_cast<uint32_t>(SCALE * (10 + row.w - row.margin)));
    EXPECT_GE(last + 2, static_cast<uint32_t>(SCALE * (10 + row.w - row.margin))) << "a long name fills the field";
  }
}

}  // namespace preset_field_test
}  // namespace orvane::editor
