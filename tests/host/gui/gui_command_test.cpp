// orvane-host gui with the tests' own small plug-in (a blue editor with an amber bar; a
// click is a gesture, a key asks for the other zoom): embedding, sizes, events on stdout,
// state, screenshots and a clean end, each seen from outside as a user or a DAW would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/gui/gui_run.h"

namespace gui_command_test {

namespace fs = std::filesystem;
namespace core = orvane::core;
using namespace orvane::host::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Pixels are compared as whole words, so the top byte of a grabbed or decoded pixel must be 0xFF
// too for a match.
constexpr uint32_t BLUE = 0xFF3060C0;
constexpr uint32_t AMBER = 0xFFE0A020;

class GuiCommand : public HostGuiTest {
 protected:
  Open open(const std::vector<std::string>& extra = {}, const std::optional<fs::path>& stderr_file = std::nullopt) {
    return HostGuiTest::open(GUI_FIXTURE_PATH, extra, stderr_file);
  }
};

TEST_F(GuiCommand, EmbedsTheEditorAtItsSizeAndEndsCleanlyOnClose) {
  Open o = open();
  // settle polls for about 4 s (200 looks, 20 ms apart) and returns the last size it saw, so a
  // failure prints the size the window really had.
  EXPECT_EQ(settle(o.top, 200, 100), std::make_pair(200u, 100u));
  const core::PixelRect editor = x.geometry(o.editor);
  EXPECT_EQ(editor.w, 200u);
  EXPECT_EQ(editor.h, 100u);
  EXPECT_EQ(close(o), 0);
}

TEST_F(GuiCommand, AClickIsPrintedAsAGestureWithItsValue) {
  Open o = open();
  const core::PixelRect editor = x.geometry(o.editor);
  // xdotool takes screen coordinates, which is what geometry returns, so the click lands 20 pixels
  // inside the editor wherever the window stands.
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(editor.x + 20), std::to_string(editor.y + 20), "click", "1"}));
  EXPECT_THAT(o.host->lines(), ElementsAre("gesture-begin 7 Level", "value 7 Level 0.75", "gesture-end 7 Level"));
  // The editor redrew its longer bar, and the window shows it.
  const core::Image after = x.grab(o.top);
  // The two samples lie either side of x = 150, which is 0.75 of the 200 pixel width: the bar must
  // reach 140 and stop before 160.
  EXPECT_EQ(after.at(140, 50), AMBER);
  EXPECT_EQ(after.at(160, 50), BLUE);
  // Ends the host through its stdin instead of the window's close request; the exit code must be 0
  // this way as well.
  o.host->send("close");
  EXPECT_EQ(o.host->wait(), 0);
}

TEST_F(GuiCommand, ZoomIsTheOpeningSizeTimesTheFactorSnappedByTheEditor) {
  const struct {
    const char* zoom;
    // The expected size is 200 x 100 times the snapped factor. 1.4 would give 280 x 140, but the
    // row wants 300 x 150, the same as 1.5.
    uint32_t w, h;
  } rows[] = {{"2", 400, 200}, {"1.5", 300, 150}, {"1.4", 300, 150}, {"0.5", 100, 50}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zoom);
    Open o = open({"--zoom", row.zoom});
    EXPECT_EQ(settle(o.top, row.w, row.h), std::make_pair(row.w, row.h));
    EXPECT_EQ(settle(o.editor, row.w, row.h), std::make_pair(row.w, row.h));
    o.host->send("close");
    EXPECT_EQ(o.host->wait(), 0);
  }
}

TEST_F(GuiCommand, AUserResizeIsSnappedByTheEditorAndTheWindowFollows) {
  Open o = open();
  // 310 x 140 is 1.55 times the opening width and 1.4 times its height; both windows must end at
  // 1.5 times, 300 x 150.
  ASSERT_TRUE(xdotool({"windowsize", std::to_string(o.top), "310", "140"}));
  EXPECT_EQ(settle(o.editor, 300, 150), std::make_pair(300u, 150u));
  EXPECT_EQ(settle(o.top, 300, 150), std::make_pair(300u, 150u));
}

TEST_F(GuiCommand, TheEditorsResizeRequestResizesTheWindow) {
  Open o = open();
  const core::PixelRect editor = x.geometry(o.editor);
  // No window manager is started on this display, so unless a client takes the focus the key goes
  // to the window under the pointer, which is therefore moved first.
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(editor.x + 20), std::to_string(editor.y + 20), "key", "a"}));
  EXPECT_EQ(settle(o.top, 400, 200), std::make_pair(400u, 200u));
  EXPECT_EQ(settle(o.editor, 400, 200), std::make_pair(400u, 200u));
}

TEST_F(GuiCommand, ZoomSurvivesAReopenedEditorAndTheSavedState) { expect_zoom_kept(GUI_FIXTURE_PATH, "2", 400, 200); }

TEST_F(GuiCommand, ScreenshotWritesTheFirstFrameAndExits) {
  const fs::path png = dir / "shot.png";
  // Started directly and not through open, because this run ends by itself and leaves no window to
  // wait for or close.
  Child host({ORVANE_HOST_PATH, "gui", GUI_FIXTURE_PATH, "--zoom", "2", "--screenshot", png});
  ASSERT_EQ(host.wait(), 0);
  const auto image = read_png(png);
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width(), 400u);
  EXPECT_EQ(image->height(), 200u);
  EXPECT_EQ(image->at(10, 10), BLUE);
  EXPECT_EQ(image->at(10, 100), AMBER);
}

TEST_F(GuiCommand, TheStateIsSavedWhenTheXServerGoesAway) {
  const fs::path state = dir / "kept.state";
  const fs::path err = dir / "stderr";
  Open o = open({"--state-out", state}, err);
  const core::PixelRect editor = x.geometry(o.editor);
  ASSERT_TRUE(xdotool({"mousemove", std::to_string(editor.x + 20), std::to_string(editor.y + 20), "click", "1"}));
  ASSERT_THAT(o.host->lines(), ElementsAre("gesture-begin 7 Level", "value 7 Level 0.75", "gesture-end 7 Level"));
  x.stop();
  EXPECT_EQ(o.host->wait(), 1) << "losing the display is still a failure";
  EXPECT_THAT(read_text(err), HasSubstr("the connection to the X server was lost"));
  // The fixture saves its zoom and its level as two doubles: the click's level is kept.
  const std::string saved = read_text(state);
  ASSERT_EQ(saved.size(), 2 * sizeof(double));
  double kept[2];
  std::memcpy(kept, saved.data(), sizeof kept);
  EXPECT_EQ(kept[0], 1.0);
  EXPECT_EQ(kept[1], 0.75);
}

TEST_F(GuiCommand, AnOverlongUnknownLineIsEchoedCutAndCommandsStillWork) {
  const fs::path err = dir / "stderr";
  Open o = open({}, err);
  o.host->send(std::string(10 << 20, 'x'));
  o.host->send("close");
  EXPECT_EQ(o.host->wait(30s), 0);
  const std::string text = read_text(err);
  EXPECT_THAT(text, HasSubstr("unknown command \"" + std::string(80, 'x') + "...\""));
  EXPECT_LT(text.size(), 400u) << "the echo is one short line, not the 10 MB line";
}

TEST_F(GuiCommand, BadInputIsOneLineAndAFailure) {
  // stderr of each run goes to a file, read back.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } rows[] = {
      {{"gui", (dir / "missing.clap").string()}, "missing.clap"},
      {{"gui", GUI_FIXTURE_PATH, "--zoom", "abc"}, "--zoom takes a factor"},
      {{"gui", GUI_FIXTURE_PATH, "--input", (dir / "none.wav").string()}, "cannot read"},
      {{"gui", GUI_FIXTURE_PATH, "--state-in", (dir / "none.state").string()}, "none.state"},
      {{"gui", OSTREL_CLAP_PATH, "--screenshot", (dir / "x.png").string(), "--state-out", (dir / "x.png").string()},
       "x.png"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.says);
    const fs::path err = dir / "stderr";
    // The word after the script becomes the shell's $0, and everything from the host's path on
    // becomes "$@", passed on with each argument intact. The redirection empties the file first,
    // so each row reads only its own message.
    std::vector<std::string> argv{"/bin/sh", "-c", "\"$@\" 2>" + err.string(), "sh", ORVANE_HOST_PATH};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    EXPECT_EQ(run(argv), 1);
    std::ifstream in(err);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_THAT(text, HasSubstr(row.says));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

}  // namespace gui_command_test
