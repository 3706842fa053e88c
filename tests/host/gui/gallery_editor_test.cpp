// The framework's panels in a real window: the gallery in orvane-host gui, driven with
// xdotool. The dropdown's menu picks values by keyboard and by mouse, Escape and a click
// outside close the top panel, and the Save As dialog takes typing, select-all, a paste
// from the X11 clipboard and a folder before it writes the preset file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/raster/png.h"
#include "gallery/layout.h"
#include "host/gui/gallery_fixture.h"
#include "host/gui/gui_run.h"

namespace gallery_editor_test {

namespace fs = std::filesystem;
namespace core = orvane::core;
using namespace orvane::host::testing;
using gallery::Slot;
using ::testing::ElementsAre;

// Where the Save As dialog opens on the 760 x 200 gallery: 280 x 130, centred over the
// largest box 8 units inside the surface.
constexpr core::Rect DIALOG{240, 35, 280, 130};

// The rows of the Colour menu as it opens below the field: four rows from y 107, scrolled
// by 9 units once the third value is current and centred.
constexpr core::Rect MENU{460, 104, 138, 78};

TEST_F(GalleryEditor, TheDropdownPicksByKeyboardAndByMouse) {
  Open o = open_at(1.0f);
  ASSERT_TRUE(click(Slot::Colour));
  ASSERT_TRUE(keys({"Down", "Down", "Return"}));
  EXPECT_THAT(o.host->lines(), ElementsAre("gesture-begin 7 Colour", "value 7 Colour 2", "gesture-end 7 Colour"));

  ASSERT_TRUE(click(Slot::Colour));
  // Row 4 lies at 107 + 4 x 18 - 9 = 170 .. 188, seen to the list's bottom at 179.
  ASSERT_TRUE(click(520, 174));
  EXPECT_THAT(o.host->lines(), ElementsAre("gesture-begin 7 Colour", "value 7 Colour 4", "gesture-end 7 Colour"));
  ASSERT_EQ(close(o), 0);
}

TEST_F(GalleryEditor, EscapeAndAClickOutsideCloseTheTopPanelAndNothingElse) {
  Open o = open_at(1.0f);
  ASSERT_TRUE(at(700, 190));
  const core::Image closed = part(o, MENU);
  ASSERT_TRUE(click(Slot::Colour));
  EXPECT_FALSE(same(part(o, MENU), closed)) << "the menu opened";
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(at(700, 190));
  EXPECT_TRUE(same(part(o, MENU), closed)) << "Escape closed it";

  ASSERT_TRUE(click(Slot::Colour));
  ASSERT_TRUE(click(Slot::Bypass));
  EXPECT_TRUE(o.host->lines().empty()) << "the click that closed the menu flipped no switch";
  ASSERT_TRUE(at(700, 190));
  EXPECT_TRUE(same(part(o, MENU), closed));

  // Two panels: the control panel over a menu is not possible (the menu is modal), so
  // stack Save As's folder menu on its dialog and close them one at a time.
  ASSERT_TRUE(click(Slot::SaveAs));
  const core::Image dialog = part(o, DIALOG);
  ASSERT_TRUE(click(DIALOG.x + 160, DIALOG.y + 48));
  EXPECT_FALSE(same(part(o, DIALOG), dialog)) << "the folder menu opened over the dialog";
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(at(DIALOG.x + 30, DIALOG.y + 100));
  EXPECT_FALSE(same(part(o, DIALOG), closed)) << "the dialog is still there";
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(at(700, 190));
  EXPECT_TRUE(same(part(o, MENU), closed));
  ASSERT_EQ(close(o), 0);
}

TEST_F(GalleryEditor, SaveAsTakesTypingSelectAllAPasteAndAFolder) {
  Open o = open_at(1.0f);
  ASSERT_TRUE(click(Slot::SaveAs));
  ASSERT_TRUE(type("Draft"));
  ASSERT_TRUE(keys({"ctrl+a"}));
  ASSERT_TRUE(type("Lead"));
  // The clipboard's owner is another program; its trailing newline is trimmed.
  FILE* xclip = popen("xclip -selection clipboard -loops 1 -i", "w");
  ASSERT_NE(xclip, nullptr);
  std::fputs(" Pad\n", xclip);
  ASSERT_EQ(pclose(xclip), 0);
  ASSERT_TRUE(keys({"ctrl+v"}));
  // The folder menu below the folder box: Uncategorised, Bass, Keys.
  ASSERT_TRUE(click(DIALOG.x + 160, DIALOG.y + 48));
  ASSERT_TRUE(click(DIALOG.x + 160, DIALOG.y + 59 + 3 + 2 * 18 + 9));
  ASSERT_TRUE(click(DIALOG.x + DIALOG.w - 46, DIALOG.y + DIALOG.h - 21));
  EXPECT_TRUE(fs::exists(presets / "Keys" / "LeadPad.preset"));
  EXPECT_EQ(preset_files(), 1u);
  ASSERT_EQ(close(o), 0);
}

TEST_F(GalleryEditor, AnInvalidNameShowsWhyAndWritesNothing) {
  Open o = open_at(1.0f);
  ASSERT_TRUE(click(Slot::SaveAs));
  // The message is longer than the room beside the buttons, so it takes the line above them.
  const core::Rect error_line{DIALOG.x + 10, DIALOG.y + DIALOG.h - 58, DIALOG.w - 20, 22};
  const core::Image before = part(o, error_line);
  ASSERT_TRUE(type("a/b"));
  ASSERT_TRUE(keys({"Return"}));
  EXPECT_FALSE(same(part(o, error_line), before)) << "the message is shown";
  EXPECT_EQ(preset_files(), 0u);
  ASSERT_TRUE(keys({"Escape"}));
  EXPECT_EQ(preset_files(), 0u);
  ASSERT_EQ(close(o), 0);
}

// With no window manager nothing hands the editor the keyboard focus: the Save As dialog
// takes it, so typing reaches the name field with the pointer anywhere, and gives it to the
// host's window when it closes.
TEST_F(GalleryEditor, SaveAsTakesTypingWithThePointerOffTheWindowAndGivesTheFocusBack) {
  const auto focus = [&] {
    const auto reply = orvane::host::owned(xcb_get_input_focus_reply(x.connection(), xcb_get_input_focus(x.connection()), nullptr));
    return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
  };
  Open o = open_at(1.0f);
  ASSERT_TRUE(click(Slot::Bypass));
  EXPECT_NE(focus(), o.editor) << "the faceplate alone takes no focus: the host keeps its shortcuts";
  ASSERT_TRUE(click(Slot::SaveAs));
  EXPECT_TRUE(eventually([&] { return focus() == o.editor; })) << "the open Save As holds the focus";
  ASSERT_TRUE(xdotool({"mousemove", "2900", "1100"}) && settle());
  ASSERT_TRUE(type("Lead"));
  ASSERT_TRUE(keys({"Return"}));
  EXPECT_TRUE(eventually([&] { return fs::exists(presets / "Lead.preset"); }));
  EXPECT_EQ(preset_files(), 1u);
  EXPECT_TRUE(eventually([&] { return focus() == o.top; })) << "back to the host's window";
  ASSERT_EQ(close(o), 0);
}

// Each panel at zoom 1 and 2, saved for looking at when $GALLERY_SHOTS names a folder;
// every panel changes the picture, and closing the last one brings the faceplate back.
TEST_F(GalleryEditor, EveryPanelAtZoomOneAndTwo) {
  for (const float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    Open o = open_at(zoom);
    ASSERT_TRUE(at(700, 190));
    const core::Image faceplate = x.grab(o.top);
    EXPECT_EQ(faceplate.width(), static_cast<uint32_t>(760 * zoom));
    shoot(o, "faceplate");
    const auto shows_panel = [&](const std::string& name) {
      shoot(o, name);
      EXPECT_FALSE(same(x.grab(o.top), faceplate)) << name;
    };
    ASSERT_TRUE(click(Slot::Colour));
    ASSERT_TRUE(at(520, 150));
    shows_panel("menu");
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(click(Slot::SaveAs));
    ASSERT_TRUE(type("a/b"));
    ASSERT_TRUE(keys({"Return", "shift+Home"}));
    shows_panel("save-as-error");
    ASSERT_TRUE(click(DIALOG.x + 160, DIALOG.y + 48));
    shows_panel("folder-menu");
    ASSERT_TRUE(keys({"Escape", "Escape"}));
    ASSERT_TRUE(click(Slot::Panel));
    ASSERT_TRUE(at(DIALOG.x + 200, 120));
    shows_panel("confirm");
    ASSERT_TRUE(at(DIALOG.x + 160, 110, {"click", "1"})) << "Cancel";
    ASSERT_TRUE(at(700, 190));
    EXPECT_TRUE(same(x.grab(o.top), faceplate)) << "every panel closed";
    EXPECT_TRUE(fs::is_empty(presets / "Bass"));
    ASSERT_EQ(close(o), 0);
  }
}

}  // namespace gallery_editor_test
