// The GUI extension's size negotiation in zoom steps and its refusals, with no window
// opened (the editor window itself is tested on a real X server).

#include "clap/abi/ext/gui.h"
#include "in_process_fixture.h"

namespace gui_test {

using ostrel_test::InProcessTest;
namespace abi = orvane::clap::abi;

class GuiTest : public InProcessTest {
 protected:
  const abi::clap_plugin_gui& gui() { return ext<abi::clap_plugin_gui>(abi::CLAP_EXT_GUI); }
  std::pair<uint32_t, uint32_t> size() {
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(gui().get_size(plugin, &w, &h));
    return {w, h};
  }
  // Takes the proposed size by value, since adjust_size overwrites both numbers in place, and
  // returns what the plug-in made of it.
  std::pair<uint32_t, uint32_t> adjusted(uint32_t w, uint32_t h) {
    EXPECT_TRUE(gui().adjust_size(plugin, &w, &h));
    return {w, h};
  }
};

TEST_F(GuiTest, OnlyEmbeddedX11IsOffered) {
  EXPECT_TRUE(gui().is_api_supported(plugin, "x11", false));
  EXPECT_FALSE(gui().is_api_supported(plugin, "x11", true));
  EXPECT_FALSE(gui().is_api_supported(plugin, "wayland", false));
  EXPECT_FALSE(gui().create(plugin, "cocoa", false));
  // Both start at the opposite of the expected answer, so the checks fail if the call returns true
  // without filling them in.
  const char* api = nullptr;
  bool floating = true;
  EXPECT_TRUE(gui().get_preferred_api(plugin, &api, &floating));
  EXPECT_STREQ(api, "x11");
  EXPECT_FALSE(floating);
  abi::clap_gui_resize_hints hints{};
  EXPECT_TRUE(gui().get_resize_hints(plugin, &hints));
  EXPECT_TRUE(hints.preserve_aspect_ratio);
  // The ratio is given as the editor's size at zoom 1 and scale 1, not reduced to lowest terms.
  EXPECT_EQ(hints.aspect_ratio_width, 1290u);
  EXPECT_EQ(hints.aspect_ratio_height, 150u);
}

TEST_F(GuiTest, SizesSnapToZoomStepsAtTheHostsScale) {
  EXPECT_EQ(size(), (std::pair<uint32_t, uint32_t>{1290, 150}));
  EXPECT_EQ(adjusted(1300, 160), (std::pair<uint32_t, uint32_t>{1290, 150}));
  // The smallest step is zoom 0.75: 1290 * 0.75 = 967.5 and 150 * 0.75 = 112.5, both rounded up.
  EXPECT_EQ(adjusted(0, 0), (std::pair<uint32_t, uint32_t>{968, 113})) << "the smallest step, 967.5 rounded up";
  EXPECT_TRUE(gui().set_size(plugin, 1935, 225));
  EXPECT_EQ(main().zoom, 1.5f) << "no window: only the stored zoom changes";
  EXPECT_EQ(size(), (std::pair<uint32_t, uint32_t>{1935, 225}));
  ASSERT_TRUE(gui().set_scale(plugin, 2.0));
  // The zoom stays at 1.5 and the scale multiplies it: 1290 * 1.5 * 2 = 3870 and 150 * 1.5 * 2 =
  // 450.
  EXPECT_EQ(size(), (std::pair<uint32_t, uint32_t>{3870, 450}));
  EXPECT_EQ(adjusted(2580, 300), (std::pair<uint32_t, uint32_t>{2580, 300})) << "zoom 1 at scale 2";
  // NaN needs its own case because it compares false with everything, so a plain test for zero or
  // less would let it through.
  for (const double nonsense : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(gui().set_scale(plugin, nonsense));
  }
  // The refused scales left 2.0 in place, and adjust_size only answered a question: the stored
  // zoom is still 1.5.
  EXPECT_EQ(size(), (std::pair<uint32_t, uint32_t>{3870, 450}));
}

TEST_F(GuiTest, AScaleTheWindowCannotHoldIsRefusedAndEverySizeStaysWithinIt) {
  // Scale 12.7 puts zoom 2 at 32766 pixels, the most a window and its frame can have. A
  // refused scale leaves the one before it in place.
  using Pixels = std::pair<uint32_t, uint32_t>;
  const struct {
    double scale;
    bool accepted;
    Pixels largest;
    Pixels smallest;
  } rows[] = {
      {1.0, true, {2580, 300}, {968, 113}},
      {12.7, true, {32766, 3810}, {12287, 1429}},
      {12.8, false, {32766, 3810}, {12287, 1429}},
      {25.5, false, {32766, 3810}, {12287, 1429}},
      {100.0, false, {32766, 3810}, {12287, 1429}},
      {0.001, false, {32766, 3810}, {12287, 1429}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scale);
    EXPECT_EQ(gui().set_scale(plugin, row.scale), row.accepted);
    // The host asks for the most it can: adjust_size, set_size and get_size agree on it.
    const Pixels largest = adjusted(UINT32_MAX, UINT32_MAX);
    EXPECT_EQ(largest, row.largest);
    ASSERT_TRUE(gui().set_size(plugin, largest.first, largest.second));
    EXPECT_EQ(size(), row.largest);
    EXPECT_EQ(adjusted(0, 0), row.smallest);
  }
}

TEST_F(GuiTest, AParentWithoutAnX11HandleIsRefusedAndChangesNothing) {
  const abi::clap_window none{"x11", {.x11 = 0}};
  const abi::clap_window wayland{"wayland", {.ptr = nullptr}};
  // Three ways to have no usable handle: an X11 window id of zero, a window of another API, and no
  // window at all.
  for (const abi::clap_window* parent : {&none, &wayland, static_cast<const abi::clap_window*>(nullptr)}) {
    EXPECT_FALSE(gui().set_parent(plugin, parent));
  }
  // A refusal must leave nothing half open: no window is kept and no timer stays registered with
  // the host.
  EXPECT_FALSE(main().window);
  EXPECT_TRUE(host.timers.empty());
  const auto lines = host.log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "host window has no usable handle");
  gui().destroy(plugin);  // with nothing open, a no-op
  // Showing and hiding succeed even with no window open, so a host that calls them after a failed
  // set_parent gets no error.
  EXPECT_TRUE(gui().show(plugin));
  EXPECT_TRUE(gui().hide(plugin));
}

}  // namespace gui_test
