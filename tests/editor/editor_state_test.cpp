// The editor state: what it posts to the audio side, what it saves with the plug-in and
// how it restores it.

#include "editor/editor_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "binding/param_knob.h"
#include "binding/unbound.h"
#include "support/recording_link.h"

namespace orvane::editor {
namespace editor_state_test {

using bridge::EngineMessage;
using model::UiEntry;
using bridge::MessageKind;
using test_support::RecordingLink;

// Checks EditorState against a small layout and a one-parameter table, with a recording link
// standing where the audio engine would be. The fixture builds the state, the link writes what the
// state posts into `sent`, and changes placed in `host` are what pump() takes in. The tests drive
// the state through restore, host sets, model edits and undo, then compare the model, the preset
// record and the posted messages. Edits have to be flushed before `sent` is read.
constexpr model::ParamSpec TABLE[] = {
    {.name = "Gain", .unit = "dB", .min = 0, .max = 20, .default_value = 0, .id = 1, .decimals = 1},
};
// The pages carry no artwork because just their number matters here: it makes 0 to 2 the valid
// indices for the group.
const core::Asset* const PAGES[3] = {nullptr, nullptr, nullptr};
constexpr core::Control CONTROLS[] = {
    {.rect = {10, 10, 40, 40}, .name = "gain", .kind = core::ControlKind::of(core::ControlKind::Tag::Knob), .id = 0},
    {.rect = {60, 10, 80, 20}, .name = "display", .kind = core::ControlKind::of(core::ControlKind::Tag::Canvas), .id = 1},
};
const core::PageGroup GROUPS[] = {{.name = "main", .pages = PAGES, .region = {0, 0, 100, 50}}};
// Shares its controls with FLAT, so any difference between the two states comes from the page
// group.
const core::Layout PAGED{CONTROLS, GROUPS, {200, 60}};
const core::Layout FLAT{CONTROLS, {}, {200, 60}};

class EditorStateTest : public ::testing::Test {
 protected:
  std::unique_ptr<EditorState> make(const core::Layout& layout) {
    std::vector<std::unique_ptr<binding::Binding>> bindings;
    bindings.push_back(std::make_unique<binding::ParamKnob>(0, 200.0f, 0.1f, 0.01f));
    bindings.push_back(std::make_unique<binding::Unbound>());
    return std::make_unique<EditorState>(layout, TABLE, std::move(bindings),
                                         std::make_unique<RecordingLink>(sent, host));
  }
  std::vector<EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
};

TEST_F(EditorStateTest, PageGroupsStartOnTheirFirstPage) {
  auto flat = make(FLAT);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(flat->ui_state().empty());
  auto paged = make(PAGED);
  // The flat state posted nothing, so this single message is the paged state announcing its
  // group's first page.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, MessageKind::Page);
  EXPECT_EQ(paged->ui_state(), (std::vector<UiEntry>{{"page.main", "0"}}));
}

TEST_F(EditorStateTest, RestoreAppliesWhatItUnderstandsPairByPair) {
  auto state = make(PAGED);
  state->preset().restore_ui_state(
      std::vector<UiEntry>{{"preset.name", "Old"}, {"preset.comment", "old comment"}, {"preset.modified", "1"}});
  const std::vector<UiEntry> restored = {
      {"page.main", "+2"},      {"page.main", "-1"},        {"page.main", "2x"},     {"page.main", "3"},
      {"page.nope", "1"},       {"preset.name", "Lead"},    {"preset.modified", "true"},
      {"preset.place", "user:Drums"}, {"unknown", "x"},
  };
  state->restore_ui_state(restored);
  EXPECT_EQ(state->shown_pages()[0], 2);
  EXPECT_EQ(state->preset().name(), "Lead");
  EXPECT_FALSE(state->preset().comment()) << "cleared first, not restored";
  EXPECT_FALSE(state->preset().modified()) << "only \"1\" means modified";
  EXPECT_EQ(state->preset().place(), PresetPlace(UserPlace{"Drums"}));
  EXPECT_EQ(state->ui_state(), (std::vector<UiEntry>{{"page.main", "2"}, {"preset.name", "Lead"},
                                                     {"preset.place", "user:Drums"}}));

  struct Place {
    const char* value;
    std::optional<PresetPlace> place;
  } places[] = {{"user:", UserPlace{}}, {"factory:Bass", std::nullopt}, {"elsewhere", std::nullopt}};
  for (const auto& p : places) {
    state->restore_ui_state(std::vector<UiEntry>{{"preset.place", p.value}, {"preset.modified", "1"}});
    EXPECT_EQ(state->preset().place(), p.place) << p.value;
    EXPECT_TRUE(state->preset().modified());
  }
  state->restore_ui_state({});
  EXPECT_FALSE(state->preset().name() || state->preset().place() || state->preset().modified());
  EXPECT_EQ(state->shown_pages()[0], 2) << "pages not mentioned stay";
}

TEST_F(EditorStateTest, HostChangesAreMirroredNotEchoed) {
  auto state = make(FLAT);
  host = {{0, 7.5f}};
  EXPECT_EQ(state->pump(), 1u);
  EXPECT_EQ(state->model().value(0), 7.5f);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(state->take_flush_wanted());
  EXPECT_FALSE(state->preset().modified());

  const binding::HostValue all[] = {{0, 3.0f}, {99, 1.0f}, {0, INFINITY}};
  auto* link = static_cast<RecordingLink*>(&state->engine());
  state->handle_host(binding::HostSet{all});
  EXPECT_EQ(state->model().value(0), 3.0f);
  EXPECT_EQ(link->loads, 1) << "a complete set goes to the engine as one load";
  EXPECT_TRUE(state->take_flush_wanted());
}

TEST_F(EditorStateTest, EditorEditsReachTheEngineAndMarkThePresetOnce) {
  auto state = make(FLAT);
  {
    auto edit = state->model().edit(model::EditOrigin::Editor);
    edit.begin(0);
    edit.set(0, 4.0f);
  }
  EXPECT_FALSE(state->undo()) << "refused while the gesture is open";
  state->flush_engine();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].kind, MessageKind::Begin);
  EXPECT_EQ(sent[1].kind, MessageKind::Value);
  EXPECT_EQ(sent[1].plain_value(), 4.0f);
  EXPECT_TRUE(state->preset().modified());
  EXPECT_TRUE(state->take_flush_wanted());

  state->preset().start_load(model::Preset{});
  state->model().edit(model::EditOrigin::Editor).set(0, 5.0f);
  state->flush_engine();
  EXPECT_FALSE(state->preset().modified()) << "values applied by a preset load";
}

TEST_F(EditorStateTest, DescribeAndWidgets) {
  auto state = make(FLAT);
  EXPECT_EQ(state->describe(0), "Gain  0.0 dB");
  EXPECT_EQ(state->describe(1), std::nullopt) << "a display names no parameter";

  struct Counter final : EditorWidget {
    bool update(const EditorState&) override { return true; }
    void draw(const core::Pixels&, const core::Rect&, const core::Transform&, const core::ControlState&) override {}
  };
  int built = 0;
  // Control 1 is registered, then control 0, then control 1 again. The second registration drops
  // the first, leaving the order 0, 1.
  state->set_widget(1, [&](const EditorState&) { ++built; return std::make_unique<Counter>(); });
  state->set_widget(0, [](const EditorState&) { return std::make_unique<Counter>(); });
  state->set_widget(1, [](const EditorState&) { return std::make_unique<Counter>(); });
  ASSERT_EQ(state->widget_factories().size(), 2u);
  EXPECT_EQ(state->widget_factories()[0].first, 0u);
  EXPECT_EQ(state->widget_factories()[1].first, 1u) << "replaced, and moved to the end";
}

TEST_F(EditorStateTest, HostMarksGrowOnlyAsFarAsAMarkOfTheTable) {
  auto state = make(FLAT);
  state->set_modulation(0, 2.5f);
  state->set_modulation(99, 1.0f);
  state->set_indication(1, 0xFFFF3060);
  EXPECT_EQ(state->host_marks(), (HostMarks{{2.5f}, {}})) << "the table has one parameter";
}

TEST_F(EditorStateTest, TextFieldsPasteFromAndPromptWithWhatWasAttached) {
  struct NoAnswer final : TextPrompter {
    Prompt prompt(std::string_view, std::string_view) override { return Prompt(std::make_shared<PromptAnswer>()); }
  };
  auto state = make(FLAT);
  EXPECT_FALSE(state->text_sources().paste);
  EXPECT_FALSE(state->text_sources().prompter);
  auto paste = std::make_shared<PasteSource>([] { return std::optional<std::string>("copied"); });
  auto prompter = std::make_shared<NoAnswer>();
  state->set_paste_source(paste);
  state->preset().attach_prompter(prompter);
  EXPECT_EQ(state->text_sources().paste, paste);
  EXPECT_EQ(state->text_sources().prompter, prompter);
  state->set_paste_source(nullptr);
  state->preset().attach_prompter(nullptr);
  EXPECT_FALSE(state->text_sources().paste || state->text_sources().prompter);
}

}  // namespace editor_state_test
}  // namespace orvane::editor
