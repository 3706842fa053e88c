// What the window's back buffer holds, which the editor draws into directly: after every
// present it is the whole frame a fresh view of the same state draws, in back-buffer words,
// through partial repaints, a failed push, zoom changes and an expose.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "native/stub/stub_shell.h"
#include "native/window.h"
#include "support/fresh_frame.h"
#include "support/native_gallery.h"

namespace window_frame_test {

using orvane::core::Size;
using orvane::native::EmbeddedWindow;
using orvane::native::stub::StubShell;
using orvane::native::stub::StubWindow;
using Param = gallery::Param;

class WindowFrameTest : public ::testing::Test, protected orvane::test_support::GalleryEditor {
 protected:
  void SetUp() override {
    auto opened = orvane::native::open_embedded(shell, {"x11", 42}, orvane::test_support::gallery_options(), state,
                                                gallery::faceplate_raster());
    ASSERT_TRUE(opened) << opened.error();
    window.emplace(std::move(*opened));
    stub = shell.last;
  }

  // The host moves `param` to `value` and the next host tick draws and presents it.
  void host_sets(Param param, float value) {
    host.push_back({gallery::index(param), value});
    window->tick();
  }
  // The window is asked for `zoom` and the display grants it.
  void zoom_to(float zoom) {
    window->set_zoom(zoom);
    const Size logical = stub->resize_requests.back();
    stub->handler->resized(static_cast<uint32_t>(logical.w), static_cast<uint32_t>(logical.h), 1.0);
    stub->pump();
  }

  // Back-buffer words unlike the frame a fresh view of the state draws at `scale`: with
  // alpha left in, or off by more than a rounding step; SIZE_MAX when the sizes differ.
  size_t words_unlike_a_fresh_frame(float scale) {
    const auto& shown = *stub->surface;
    return orvane::test_support::words_unlike(
        shown.words, shown.width, shown.height,
        orvane::test_support::fresh_frame(*state.borrow_mut(), gallery::faceplate_raster(), scale));
  }

  StubShell shell;
  StubWindow* stub = nullptr;
  std::optional<EmbeddedWindow> window;
};

TEST_F(WindowFrameTest, EveryPresentLeavesTheWholeFrameAFreshViewDraws) {
  const struct {
    const char* name;
    std::function<void()> step;
    float zoom;
    // Whether the step's present pushed the whole surface.
    bool pushed_all;
  } rows[] = {
      {"opened", [] {}, 1.0f, true},
      {"a host change repaints its knob over the last frame", [&] { host_sets(Param::Gain, -6.0f); }, 1.0f,
       false},
      {"a change after a failed push pushes everything, so the failed part reaches the screen",
       [&] {
         stub->surface->fail_next = "the server went away";
         host_sets(Param::Gain, 6.0f);
         host_sets(Param::Trim, -3.0f);
       },
       1.0f, true},
      {"zoom 2 is drawn whole into the new buffer", [&] { zoom_to(2.0f); }, 2.0f, true},
      {"a change at zoom 2", [&] { host_sets(Param::Gain, -18.0f); }, 2.0f, false},
      {"back to zoom 1", [&] { zoom_to(1.0f); }, 1.0f, true},
      {"a change at zoom 1 again", [&] { host_sets(Param::Trim, 4.0f); }, 1.0f, false},
      {"an expose pushes the intact buffer", [&] {
         stub->handler->damage();
         (void)stub->handler->draw();
       }, 1.0f, true},
  };
  size_t pushes = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.step();
    ASSERT_GT(stub->surface->pushes.size(), std::exchange(pushes, stub->surface->pushes.size())) << "the step presented";
    EXPECT_EQ(stub->surface->pushes.back().all, row.pushed_all);
    EXPECT_EQ(words_unlike_a_fresh_frame(row.zoom), 0u);
  }
}

}  // namespace window_frame_test
