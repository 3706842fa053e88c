// Ostrel's editor in orvane-host gui, used the way a user does: xdotool's pointer on the
// faceplate, files dropped by a real XDND drag, the window resized, closed and reopened.
// What the plug-in tells the host is read from the host's stdout lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "host/gui/gui_run.h"
#include "ostrel/faceplate.h"

namespace ostrel_editor_test {

namespace fs = std::filesystem;
namespace core = orvane::core;
using namespace orvane::host::testing;
using ostrel::faceplate::ControlSlot;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The test that drops this preset expects 6 for parameter 4 and 55 for parameter 7, so the number
// in a pN key is the parameter's id.
constexpr const char* BRIGHT =
    "# orvane preset\nformat = 1\nname = Bright\nproduct = Ostrel\nversion = 0.3.1\np4 = 6\np7 = 55\n";

// A control's rectangle on the window at zoom 1, where a logical pixel is a pixel.
core::PixelRect rect_of(ControlSlot slot) {
  const auto& r = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(slot)].rect;
  return {static_cast<int32_t>(r.x), static_cast<int32_t>(r.y), static_cast<uint32_t>(r.w), static_cast<uint32_t>(r.h)};
}
std::vector<std::string> centre_of(ControlSlot slot) {
  const core::PixelRect r = rect_of(slot);
  return {std::to_string(r.x + static_cast<int32_t>(r.w) / 2), std::to_string(r.y + static_cast<int32_t>(r.h) / 2)};
}
bool inside(const core::PixelRect& inner, const core::PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

class OstrelEditor : public HostGuiTest {
 protected:
  Open open(const std::vector<std::string>& extra = {}) { return HostGuiTest::open(OSTREL_CLAP_PATH, extra); }

  // Drops `files` onto the host's window with a real XDND drag.
  bool drop(const Open& o, const std::vector<fs::path>& files) {
    // True means only that the helper exited with 0. What the plug-in made of the files has to be
    // checked from the host's lines or the preset folder.
    std::vector<std::string> argv{XDND_DROP_PATH, "--window", std::to_string(o.top)};
    for (const auto& f : files) argv.push_back(f);
    return run(argv) == 0;
  }
  fs::path file(const std::string& name, const std::string& text) const {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before its path is handed out.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
};

// The pixels of `after` that differ from `before` outside every rectangle of `allowed`,
// as the smallest rectangle around them (empty when there are none).
core::PixelRect changed_outside(const core::Image& before, const core::Image& after,
                                const std::vector<core::PixelRect>& allowed) {
  core::Image masked_before = before;
  core::Image masked_after = after;
  for (const core::PixelRect& r : allowed) {
    // Clips the rectangle to the picture: one at y = -5 with height 20 masks rows 0 to 14.
    for (uint32_t y = std::max(0, r.y); y < std::min(after.height(), r.y + r.h); ++y) {
      for (uint32_t x = std::max(0, r.x); x < std::min(after.width(), r.x + r.w); ++x) {
        // Writing the same word into both copies is what hides the pixel from changed_area; the
        // value itself does not matter.
        masked_before.pixels().at(x, y) = masked_after.pixels().at(x, y) = 0;
      }
    }
  }
  return changed_area(masked_before, masked_after);
}

TEST_F(OstrelEditor, DraggingGainUpIsOneGestureOfRisingValuesDrawnOnlyInTheKnobAndItsTooltip) {
  Open o = open();
  const core::Image before = x.grab(o.top);
  const auto at = centre_of(ControlSlot::Gain);
  const int y = std::stoi(at[1]);
  // Pressed and moved up 50 pixels in steps a user's hand would make, then held.
  std::vector<std::string> drag{"mousemove", at[0], at[1], "mousedown", "1"};
  for (int step = 1; step <= 5; ++step) {
    drag = drag + std::vector<std::string>{"sleep", "0.04", "mousemove", at[0], std::to_string(y - 10 * step)};
  }
  ASSERT_TRUE(xdotool(drag + std::vector<std::string>{"sleep", "0.1"}));
  const auto held = o.host->lines();
  const core::Image during = x.grab(o.top);
  ASSERT_TRUE(xdotool({"mouseup", "1"}));
  const auto released = o.host->lines();

  ASSERT_FALSE(held.empty());
  EXPECT_EQ(held.front(), "gesture-begin 1 Gain");
  EXPECT_THAT(released, ElementsAre("gesture-end 1 Gain"));
  const auto values = values_of(held, 1);
  ASSERT_GE(values.size(), 2u);
  EXPECT_TRUE(std::ranges::is_sorted(values)) << "values fell back during an upward drag";
  EXPECT_GT(values.front(), 0.0);
  EXPECT_EQ(values.size() + 1, held.size()) << "only Gain spoke";

  // While held: the knob turned and its tooltip is up, one box beside it. The display
  // draws the curve Gain shapes, so it redraws too; nothing else on the faceplate moves.
  const core::PixelRect knob = rect_of(ControlSlot::Gain);
  const core::PixelRect display = rect_of(ControlSlot::Display);
  EXPECT_FALSE(changed_outside(before, during, {}).w == 0) << "nothing was drawn";
  const core::PixelRect tooltip = changed_outside(before, during, {knob, display});
  EXPECT_GT(tooltip.w, 0u) << "no tooltip";
  const core::PixelRect beside_knob{knob.x - 100, knob.y - 60, knob.w + 200, knob.h + 120};
  EXPECT_TRUE(inside(tooltip, beside_knob)) << "changed outside the knob and the display: " << tooltip.x << ","
                                            << tooltip.y << " " << tooltip.w << "x" << tooltip.h;
}

TEST_F(OstrelEditor, DoubleClickResetsWheelStepsAndAClickFlipsASwitch) {
  Open o = open();
  // A drag away from the default first, so the reset has something to do.
  const auto gain = centre_of(ControlSlot::Gain);
  const std::string up = std::to_string(std::stoi(gain[1]) - 30);
  ASSERT_TRUE(xdotool(std::vector<std::string>{"mousemove"} + gain +
                      std::vector<std::string>{"mousedown", "1", "sleep", "0.05", "mousemove", gain[0], up, "sleep",
                                               "0.05", "mouseup", "1"}));
  ASSERT_FALSE(values_of(o.host->lines(), 1).empty());

  const struct {
    const char* what;
    ControlSlot slot;
    std::vector<std::string> hands;
    uint32_t id;
    std::function<bool(double)> expected;
  } rows[] = {
      {"double-click resets Gain to 0 dB", ControlSlot::Gain, {"click", "--repeat", "2", "--delay", "80", "1"}, 1,
       [](double v) { return v == 0.0; }},
      {"wheel up raises Bit Depth from 4", ControlSlot::BitDepth, {"click", "4"}, 4, [](double v) { return v > 4.0; }},
      {"wheel down lowers it again", ControlSlot::BitDepth, {"click", "5"}, 4, [](double v) { return v <= 4.0; }},
      {"a click flips Crush Mode to Symmetric", ControlSlot::CrushMode, {"click", "1"}, 6,
       [](double v) { return v == 1.0; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(xdotool(std::vector<std::string>{"mousemove"} + centre_of(row.slot) + row.hands));
    const auto values = values_of(o.host->lines(), row.id);
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(row.expected(values.back())) << values.back();
  }
}

TEST_F(OstrelEditor, AnEditIsInTheSavedStateWhenTheXServerGoesAway) {
  const fs::path state = dir / "kept.state";
  Open o = open({"--state-out", state});
  ASSERT_TRUE(xdotool(std::vector<std::string>{"mousemove"} + centre_of(ControlSlot::CrushMode) +
                      std::vector<std::string>{"click", "1"}));
  ASSERT_EQ(values_of(o.host->lines(), 6), std::vector<double>{1.0});
  x.stop();
  EXPECT_EQ(o.host->wait(), 1);
  // The sixth record of the blob: Crush Mode's id, then its value, Symmetric.
  const std::string saved = read_text(state);
  ASSERT_GE(saved.size(), 60u);
  EXPECT_EQ(saved.substr(0, 4), "ORVN");
  uint32_t id = 0;
  float value = 0.0f;
  std::memcpy(&id, saved.data() + 12 + 8 * 5, 4);
  std::memcpy(&value, saved.data() + 16 + 8 * 5, 4);
  EXPECT_EQ(id, 6u);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(OstrelEditor, ADroppedPresetLoadsAndADroppedLibraryIsImported) {
  const fs::path data_home = dir / "data";
  // Set before the host starts, because a child process gets its environment at launch.
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  Open o = open();
  ASSERT_TRUE(drop(o, {file("Bright sound.preset", BRIGHT)}));
  const auto lines = o.host->lines();
  EXPECT_THAT(values_of(lines, 4), Contains(6.0));
  EXPECT_THAT(values_of(lines, 7), Contains(55.0));

  // A library is a header followed by sections, each a bracketed folder and name with a whole
  // preset below. [Drums/Snap] must turn up as Drums/Snap.preset in the preset folder.
  const std::string bank = std::string("# orvane preset library\nlibrary = 1\nproduct = Ostrel\nversion = 0.3.1\n\n") +
                           "[Drums/Snap]\n# orvane preset\nformat = 1\nname = Snap\nproduct = Ostrel\nversion = 0.3.1\np4 = 2\n";
  ASSERT_TRUE(drop(o, {file("set.presetbank", bank)}));
  const fs::path imported = data_home / "Ostrel" / "presets" / "Drums" / "Snap.preset";
  // The file may appear after the drop helper has ended, so this looks for it for up to about 2 s.
  for (int i = 0; i < 100 && !fs::exists(imported); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(fs::exists(imported));
  // The bank's preset holds p4 = 2, so loading it would show as a value line for parameter 4. The
  // lines of the first drop were already taken above.
  EXPECT_TRUE(values_of(o.host->lines(), 4).empty()) << "importing a library loads nothing";
  unsetenv("XDG_DATA_HOME");
}

TEST_F(OstrelEditor, AResizeTo1935By225IsZoomOneAndAHalf) {
  Open o = open();
  // The editor is 1290 x 150 at zoom 1, and 1.5 times that is 1935 x 225.
  ASSERT_TRUE(xdotool({"windowsize", std::to_string(o.top), "1935", "225"}));
  EXPECT_EQ(settle(o.editor, 1935, 225), std::make_pair(1935u, 225u));
  EXPECT_EQ(settle(o.top, 1935, 225), std::make_pair(1935u, 225u));
  EXPECT_TRUE(wait_for_frame(x, o.editor));
}

TEST_F(OstrelEditor, ZoomSurvivesAReopenedEditorAndTheSavedState) {
  expect_zoom_kept(OSTREL_CLAP_PATH, "1.5", 1935, 225);
  expect_zoom_kept(OSTREL_CLAP_PATH, "2", 2580, 300);
}

TEST_F(OstrelEditor, AServerWithoutSharedMemoryShowsTheSameEditor) {
  const fs::path with_shm = dir / "shm.png";
  ASSERT_EQ(run({ORVANE_HOST_PATH, "gui", OSTREL_CLAP_PATH, "--screenshot", with_shm}), 0);
  // The constructor points $DISPLAY at the new server, so the next run draws there and not on the
  // fixture's. The destructor unsets $DISPLAY, so nothing that needs the fixture's display may be
  // started after this object is gone.
  XServer plain({"-extension", "MIT-SHM"});
  const fs::path without_shm = dir / "plain.png";
  ASSERT_EQ(run({ORVANE_HOST_PATH, "gui", OSTREL_CLAP_PATH, "--screenshot", without_shm}), 0);
  const auto a = read_png(with_shm);
  const auto b = read_png(without_shm);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width(), 1290u);
  ASSERT_EQ(b->width(), 1290u);
  EXPECT_TRUE(std::ranges::equal(a->words(), b->words()));
}

}  // namespace ostrel_editor_test
