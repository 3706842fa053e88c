// Ostrel's right-click menus in orvane-host gui, driven with xdotool as a user would:
// a factory preset loaded through "Presets…", a knob turned, the sound saved under a new
// name into a scratch data home, the change undone, and an exact value typed into a knob.
// What reaches the host is read from its stdout lines, what was saved from the disk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "editor/browser/preset_browser.h"
#include "editor/view/context_menus.h"
#include "host/gui/gui_run.h"
#include "native/dir_store.h"
#include "ostrel/editor_definition.h"
#include "ostrel/factory_presets.h"
#include "ostrel/faceplate.h"
#include "support/recording_link.h"

namespace ostrel_menus_test {

namespace fs = std::filesystem;
namespace core = orvane::core;
namespace editor = orvane::editor;
using namespace orvane::host::testing;
using ostrel::faceplate::ControlSlot;
using ::testing::Contains;
using ::testing::ElementsAre;

// Where the faceplate menu is opened: near the top-left corner, clear of every control.
constexpr core::Point MENU_AT{40.0f, 4.0f};

std::vector<std::string> at(core::Point p) {
  return {std::to_string(static_cast<int>(p.x)), std::to_string(static_cast<int>(p.y))};
}

core::Point centre(const core::Rect& r) { return {r.x + r.w / 2.0f, r.y + r.h / 2.0f}; }

core::Point control_centre(ControlSlot slot) { return centre(ostrel::faceplate::CONTROLS[ostrel::faceplate::id(slot)].rect); }

// The middle of row `row` of a context menu opened by a press at `press`, at zoom 1.
core::Point menu_row(core::Point press, size_t rows, size_t row) {
  const core::Rect menu = editor::context_menu_rect(press, rows, 130.0f, ostrel::faceplate::LAYOUT.size);
  return {menu.x + 20.0f, menu.y + 3.0f + editor::CONTEXT_ROW_HEIGHT * (static_cast<float>(row) + 0.5f)};
}

bool click(core::Point p, const std::string& button = "1") {
  return xdotool(std::vector<std::string>{"mousemove"} + at(p) + std::vector<std::string>{"sleep", "0.05", "click",
                                                                                          button, "sleep", "0.2"});
}

class OstrelMenus : public HostGuiTest {
 protected:
  void SetUp() override {
    HostGuiTest::SetUp();
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    HostGuiTest::TearDown();
  }

  // Where the browser shows its first preset, from the same layout the plug-in builds.
  core::Point first_factory_row() const {
    std::vector<orvane::bridge::EngineMessage> sent;
    std::vector<std::pair<uint32_t, float>> host;
    auto state = ostrel::state(std::make_unique<orvane::test_support::RecordingLink>(sent, host));
    state->preset().attach_store(std::make_unique<orvane::native::DirStore>(dir / "layout"), ostrel::FACTORY_PRESETS);
    const auto browser = editor::browser_for(*state);
    return centre(browser->presets_list().row_rect(0));
  }

  fs::path data_home = dir / "data";
};

TEST_F(OstrelMenus, LoadAFactoryPresetSaveItChangedAndUndo) {
  Open o = open(OSTREL_CLAP_PATH);
  (void)o.host->lines();
  // "Presets…", then the first factory preset: Warm Grit, twelve bits at 60 % mix.
  ASSERT_TRUE(click(MENU_AT, "3"));
  ASSERT_TRUE(click(menu_row(MENU_AT, 9, 0)));
  ASSERT_TRUE(click(first_factory_row()));
  const auto loaded = o.host->lines();
  EXPECT_THAT(values_of(loaded, 4), Contains(12.0));
  EXPECT_THAT(values_of(loaded, 7), Contains(60.0));
  ASSERT_TRUE(xdotool({"key", "Escape", "sleep", "0.2"}));

  // A turn of the Mix knob's wheel, then "Save Preset…" under a name of our own.
  ASSERT_TRUE(xdotool(std::vector<std::string>{"mousemove"} + at(control_centre(ControlSlot::Mix)) +
                      std::vector<std::string>{"sleep", "0.05", "click", "4", "sleep", "0.2"}));
  const auto turned = values_of(o.host->lines(), 7);
  ASSERT_FALSE(turned.empty());
  EXPECT_GT(turned.back(), 60.0);
  ASSERT_TRUE(click(MENU_AT, "3"));
  ASSERT_TRUE(click(menu_row(MENU_AT, 9, 1)));
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "My Grit"}));
  ASSERT_TRUE(xdotool({"key", "Return", "sleep", "0.3"}));
  const fs::path saved = data_home / "Ostrel" / "presets" / "My Grit.preset";
  for (int i = 0; i < 100 && !fs::exists(saved); ++i) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_NE(read_text(saved).find("p4 = 12"), std::string::npos) << read_text(saved);
  (void)o.host->lines();

  // "Undo Mix" takes the wheel's turn back.
  ASSERT_TRUE(click(MENU_AT, "3"));
  ASSERT_TRUE(click(menu_row(MENU_AT, 9, 4)));
  const auto undone = values_of(o.host->lines(), 7);
  ASSERT_FALSE(undone.empty());
  EXPECT_EQ(undone.back(), 60.0);
  EXPECT_EQ(close(o), 0);
}

TEST_F(OstrelMenus, TypeAValueIntoBitDepthIsOneGesture) {
  Open o = open(OSTREL_CLAP_PATH);
  (void)o.host->lines();
  const core::Point knob = control_centre(ControlSlot::BitDepth);
  ASSERT_TRUE(click(knob, "3"));
  ASSERT_TRUE(click(menu_row(knob, 2, 0)));
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "6"}));
  ASSERT_TRUE(xdotool({"key", "Return", "sleep", "0.2"}));
  EXPECT_THAT(o.host->lines(), ElementsAre("gesture-begin 4 Bit Depth", "value 4 Bit Depth 6", "gesture-end 4 Bit Depth"));
  EXPECT_EQ(close(o), 0);
}

TEST_F(OstrelMenus, ZoomFromTheMenuResizesTheHostsWindow) {
  Open o = open(OSTREL_CLAP_PATH);
  ASSERT_TRUE(click(MENU_AT, "3"));
  ASSERT_TRUE(click(menu_row(MENU_AT, 9, 6)));
  // The zoom menu opens where the faceplate menu was asked for; 200 % is its last row.
  ASSERT_TRUE(click(menu_row(MENU_AT, 5, 4)));
  EXPECT_EQ(settle(o.top, 2580, 300), std::make_pair(2580u, 300u));
  EXPECT_EQ(settle(o.editor, 2580, 300), std::make_pair(2580u, 300u));
  EXPECT_TRUE(wait_for_frame(x, o.editor));
  EXPECT_EQ(close(o), 0);
}

// Runs `command` and gives its standard output.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST_F(OstrelMenus, CopyAndPasteSettingsThroughTheClipboard) {
  Open o = open(OSTREL_CLAP_PATH);
  (void)o.host->lines();
  ASSERT_TRUE(click(MENU_AT, "3"));
  ASSERT_TRUE(click(menu_row(MENU_AT, 9, 7)));
  const std::string copied = output_of("xclip -selection clipboard -o -t UTF8_STRING");
  EXPECT_NE(copied.find("name = Init"), std::string::npos) << copied;
  EXPECT_NE(copied.find("p4 = 4  # Bit Depth"), std::string::npos) << copied;

  // Another program's copy, pasted: one undo step, its values reach the host.
  FILE* xclip = popen("xclip -selection clipboard -loops 1 -i", "w");
  ASSERT_NE(xclip, nullptr);
  std::fputs("name = Pasted\nproduct = Ostrel\nversion = 0.3.1\np4 = 7\n", xclip);
  pclose(xclip);
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(click(MENU_AT, "3"));
  ASSERT_TRUE(click(menu_row(MENU_AT, 9, 8)));
  EXPECT_THAT(values_of(o.host->lines(), 4), ElementsAre(7.0));
  EXPECT_EQ(close(o), 0);
}

TEST_F(OstrelMenus, AHostThatPopsUpMenusShowsOursInItsOwn) {
  Open o = open(OSTREL_CLAP_PATH, {"--host-menu"});
  (void)o.host->lines();
  const core::Point knob = control_centre(ControlSlot::BitDepth);
  ASSERT_TRUE(click(knob, "3"));
  const std::string where = " at " + at(knob)[0] + " " + at(knob)[1];
  EXPECT_THAT(o.host->lines(), ElementsAre("menu 4 Bit Depth" + where, "menu-item 1000000 Show Automation",
                                           "menu-item 0 Type a Value\u2026", "menu-item 1 Reset to Default"));
  // The host's menu chose "Type a Value…": the dialog opens in the editor all the same.
  o.host->send("perform 0");
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "9"}));
  ASSERT_TRUE(xdotool({"key", "Return", "sleep", "0.2"}));
  EXPECT_THAT(o.host->lines(), ElementsAre("gesture-begin 4 Bit Depth", "value 4 Bit Depth 9", "gesture-end 4 Bit Depth"));
  ASSERT_TRUE(click(knob, "3"));
  (void)o.host->lines();
  o.host->send("perform 1");
  EXPECT_THAT(o.host->lines(), ElementsAre("gesture-begin 4 Bit Depth", "value 4 Bit Depth 4", "gesture-end 4 Bit Depth"));
  EXPECT_EQ(close(o), 0);
}

TEST_F(OstrelMenus, AHostWithoutPopupsHasItsItemsInOurMenu) {
  Open o = open(OSTREL_CLAP_PATH, {"--host-menu-items"});
  (void)o.host->lines();
  const core::Point knob = control_centre(ControlSlot::BitDepth);
  ASSERT_TRUE(click(knob, "3"));
  EXPECT_TRUE(o.host->lines(300ms).empty()) << "no host menu: ours is open";
  // Type a Value…, Reset to Default, then the host's Show Automation.
  ASSERT_TRUE(click(menu_row(knob, 3, 2)));
  EXPECT_THAT(o.host->lines(), ElementsAre("host-action 1000000 4"));
  ASSERT_TRUE(click(knob, "3"));
  ASSERT_TRUE(click(menu_row(knob, 3, 0)));
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "6"}));
  ASSERT_TRUE(xdotool({"key", "Return", "sleep", "0.2"}));
  EXPECT_THAT(o.host->lines(), ElementsAre("gesture-begin 4 Bit Depth", "value 4 Bit Depth 6", "gesture-end 4 Bit Depth"));
  EXPECT_EQ(close(o), 0);
}

}  // namespace ostrel_menus_test
