// The editor view as the window sees it: built over an editor state with a widget per
// control, taking dropped preset files, choosing the pointer shape and changing scale.

#include "editor/view/editor_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "binding/param_knob.h"
#include "binding/unbound.h"
#include "native/dir_store.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace editor_view_test {

constexpr const char* BRIGHT =
    "# orvane preset\nformat = 1\nname = Bright\nproduct = Test\nversion = 1.0.0\np4 = 6\np7 = 55\n";

using Names = std::vector<std::string>;

TEST(EditorViewDeathTest, ACanvasWithoutAWidgetStopsTheProgram) {
  static constexpr model::ParamSpec TABLE[] = {{.name = "Level", .min = 0, .max = 1, .id = 1}};
  static constexpr core::Control CONTROLS[] = {
      {.rect = {0, 0, 20, 20}, .name = "level", .kind = core::ControlKind::of(core::ControlKind::Tag::Knob), .id = 0},
      {.rect = {30, 0, 60, 20}, .name = "scope", .kind = core::ControlKind::of(core::ControlKind::Tag::Canvas), .id = 1},
  };
  static constexpr core::Layout LAYOUT{CONTROLS, {}, {100, 20}};
  std::vector<bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  std::vector<std::unique_ptr<binding::Binding>> bindings;
  bindings.push_back(std::make_unique<binding::ParamKnob>(0, 200.0f, 0.1f, 0.01f));
  bindings.push_back(std::make_unique<binding::Unbound>());
  EditorState state(LAYOUT, TABLE, std::move(bindings), std::make_unique<test_support::RecordingLink>(sent, host));
  EXPECT_DEATH(EditorView(state, test_layout::faceplate_raster(LAYOUT.size)),
               "control \"canvas.scope\" has nothing to paint it: give it a widget with EditorState::set_widget");
}

TEST_F(ViewTest, EditsMadeWhileNoViewExistedAreNotRedrawnAgain) {
  auto edit = state->model().edit(model::EditOrigin::Editor);
  edit.set(test_layout::index(Param::Mix), 30.0f);
  ViewDriver driver(*state);
  EXPECT_EQ(state->view_cursor(), state->model().log().end());
  driver.render();
  driver.tick(16);
  EXPECT_TRUE(driver.render().empty());
}

TEST_F(ViewTest, ThePointerShapeFollowsTheControlUnderIt) {
  ViewDriver driver(*state);
  using core::CursorShape;
  struct Row {
    const char* name;
    Point at;
    CursorShape shape;
  } rows[] = {
      {"a knob is dragged up and down", centre(ControlSlot::Level), CursorShape::UpDown},
      {"the Hold key is clicked", centre(ControlSlot::Hold), CursorShape::PointingHand},
      {"a lever is clicked", centre(ControlSlot::Route), CursorShape::PointingHand},
      {"the graph takes no input", centre(ControlSlot::Graph), CursorShape::Arrow},
      {"bare faceplate", {5, 5}, CursorShape::Arrow},
  };
  double t = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    driver.send(move(row.at, t += 50));
    EXPECT_EQ(driver.view.cursor(*state), row.shape);
  }
  // A pressed knob keeps its shape while the pointer strays during the drag.
  driver.send(move(centre(ControlSlot::Mix), t += 50));
  driver.send(press(centre(ControlSlot::Mix), t += 50));
  driver.send(move(centre(ControlSlot::Graph), t += 50));
  EXPECT_EQ(driver.view.cursor(*state), CursorShape::UpDown);
  driver.send(release(centre(ControlSlot::Graph), t += 50));
  EXPECT_EQ(driver.view.cursor(*state), CursorShape::Arrow);
  EXPECT_FALSE(driver.view.takes_text());
}

TEST_F(ViewTest, AScaleChangeRedrawsTheWholeLargerFrame) {
  ViewDriver driver(*state);
  driver.render();
  driver.view.set_scale(2.0f);
  EXPECT_EQ(driver.view.frame_size(), (core::PixelSize{2580, 300}));
  EXPECT_EQ(driver.render(), (Names{"other"})) << "one rectangle, the whole frame";
  EXPECT_EQ(driver.frame.width(), 2580u);
  driver.view.set_badge("0.3.1");
  EXPECT_FALSE(driver.render().empty()) << "the badge";
}

TEST_F(ViewTest, AZoomKeepsTheSkinImagesOfItsScaleAloneAndDrawsLikeAFreshViewWhenItComesBack) {
  ViewDriver driver(*state);
  driver.render();
  for (const float scale : {2.0f, 1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    driver.view.set_scale(scale);
    driver.render();
    ViewDriver fresh(*state);
    fresh.view.set_scale(scale);
    fresh.render();
    EXPECT_GT(driver.view.cached_bytes().skins, 0u) << "the strip's sprite knobs are drawn";
    EXPECT_EQ(driver.view.cached_bytes().skins, fresh.view.cached_bytes().skins) << "the shown scale's only";
    EXPECT_TRUE(std::ranges::equal(driver.frame.words(), fresh.frame.words())) << "the same pixels";
  }
}

// The strip with a preset directory of its own, and a folder to drop files from.
class ViewWithPresets : public ViewTest {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home = std::filesystem::temp_directory_path() /
           ("orvane-view-drops-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    state->preset().attach_store(std::make_unique<native::DirStore>(presets()), {});
  }
  void TearDown() override { std::filesystem::remove_all(home); }

  std::filesystem::path presets() const { return home / "presets"; }
  EditorState& editor() { return *state; }
  /// Writes `text` into the file `name` beside the preset directory; returns its path.
  std::string file(const std::string& name, const std::string& text) {
    std::ofstream(home / name, std::ios::binary) << text;
    return (home / name).string();
  }

  // Ticks the view 16 ms apart from `now` until the drop in progress is done.
  void tick_through_drop(ViewDriver& driver, double now) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (editor().dropping() && std::chrono::steady_clock::now() < deadline) {
      driver.tick(now += 16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(editor().dropping()) << "the drop did not finish";
  }

  std::filesystem::path home;
};

TEST_F(ViewWithPresets, ADroppedPresetLoadsAsOneUndoStepAndSaysSo) {
  ViewDriver driver(editor());
  driver.render();
  driver.send(drop({file("notes.txt", "not a preset"), file("Bright.preset", BRIGHT)}, centre(ControlSlot::Mix), 100));
  tick_through_drop(driver, 100);
  EXPECT_EQ(value_of(editor(), Param::Detail), 6.0f);
  EXPECT_EQ(value_of(editor(), Param::Mix), 55.0f);
  EXPECT_EQ(driver.view.notice_text(), "Imported \u201cBright\u201d");
  EXPECT_EQ(driver.render(), (Names{"detail", "graph", "mix", "other"})) << "other: the notice";

  EXPECT_TRUE(editor().undo());
  EXPECT_EQ(value_of(editor(), Param::Detail), 4.0f);
  EXPECT_EQ(value_of(editor(), Param::Mix), 100.0f);
  EXPECT_FALSE(editor().undo()) << "the whole preset was one step";
}

TEST_F(ViewWithPresets, ADroppedLibraryImportsIntoThePresetDirectoryAndSummarises) {
  ViewDriver driver(editor());
  const std::string bank =
      std::string("# orvane preset library\nlibrary = 1\nproduct = Test\nversion = 1.0.0\n\n[Bright]\n") + BRIGHT +
      "\n[Drums/Snap]\n# orvane preset\nformat = 1\nname = Snap\nproduct = Test\nversion = 1.0.0\np4 = 2\n";
  driver.send(drop({file("set.presetbank", bank)}, {5, 5}, 100));
  tick_through_drop(driver, 100);
  EXPECT_EQ(driver.view.notice_text(), "Imported 2 presets");
  EXPECT_TRUE(std::filesystem::exists(presets() / "Bright.preset"));
  EXPECT_TRUE(std::filesystem::exists(presets() / "Drums" / "Snap.preset"));
  EXPECT_EQ(value_of(editor(), Param::Detail), 4.0f) << "importing a library loads nothing";

  // A file that is no preset is not the editor's: the drop goes on to the controls.
  driver.send(drop({file("notes.txt", "x")}, centre(ControlSlot::Level), 200));
  EXPECT_EQ(driver.view.notice_text(), "Imported 2 presets");
}

}  // namespace editor_view_test
}  // namespace orvane::editor::view_test
