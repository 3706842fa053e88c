// Which clock makes the editor's frames: a host value is drawn on the tick that took it in,
// and timed things (the tooltip) keep time whether the host's timer is fast, slow or absent.
// Time is played through the window's clock, so nothing here sleeps.

#include <gtest/gtest.h>

#include <memory>

#include "native/stub/stub_shell.h"
#include "native/window.h"
#include "support/fresh_frame.h"
#include "support/native_gallery.h"

namespace window_clock_test {

using orvane::native::EmbeddedWindow;
using orvane::native::WINDOW_TIMER_MS;
using orvane::native::WindowEvent;
using orvane::native::stub::StubShell;
using orvane::native::stub::StubWindow;
using orvane::test_support::gallery_rect;

double NOW = 1000.0;
double played_clock() { return NOW; }

class WindowClockTest : public ::testing::Test, protected orvane::test_support::GalleryEditor {
 protected:
  void SetUp() override { NOW = 1000.0; }

  EmbeddedWindow open() {
    orvane::native::WindowOptions options = orvane::test_support::gallery_options();
    options.clock = &played_clock;
    auto window = orvane::native::open_embedded(shell, {"x11", 42}, options, state, gallery::faceplate_raster());
    EXPECT_TRUE(window) << window.error();
    stub = shell.last;
    return std::move(*window);
  }

  // Plays the host's main loop in 1 ms steps until `until`: its timer every `host_period`
  // ms (none when 0), and the window's own 16 ms timer, which wakes the host every period
  // while the window asks for it and otherwise only once nothing has pumped the window for
  // two periods, as the X11 shell's waker does. Stops early once `done`.
  template <typename F>
  void play(EmbeddedWindow& window, double host_period, double until, F done) {
    while (NOW < until && !done()) {
      NOW += 1.0;
      if (host_period > 0.0 && NOW >= next_host) {
        next_host = NOW + host_period;
        window.tick();
        last_pump = NOW;
      }
      if (NOW >= next_window) {
        next_window = NOW + WINDOW_TIMER_MS;
        if (stub->timer_wakes || NOW - last_pump >= 2.0 * WINDOW_TIMER_MS) {
          stub->handler->on_timer();
          stub->pump();
          last_pump = NOW;
        }
      }
    }
  }

  // How many pixels the stub's surface shows unlike a fresh view of the same state, by
  // more than a rounding step in any channel.
  size_t pixels_unlike_a_fresh_frame() {
    const auto& shown = *stub->surface;
    return orvane::test_support::words_unlike(
        shown.words, shown.width, shown.height,
        orvane::test_support::fresh_frame(*state.borrow_mut(), gallery::faceplate_raster(), 1.0f));
  }

  // The surface's pixels inside `rect`.
  std::vector<uint32_t> shown_in(const orvane::core::Rect& rect) {
    const auto& shown = *stub->surface;
    std::vector<uint32_t> words;
    for (auto y = static_cast<uint32_t>(rect.y); y < static_cast<uint32_t>(rect.y + rect.h); ++y) {
      for (auto x = static_cast<uint32_t>(rect.x); x < static_cast<uint32_t>(rect.x + rect.w); ++x) {
        words.push_back(shown.words[y * shown.width + x]);
      }
    }
    return words;
  }

  StubShell shell;
  StubWindow* stub = nullptr;
  double next_host = 0.0;
  double next_window = 0.0;
  double last_pump = 0.0;
};

TEST_F(WindowClockTest, AHostValueIsOnTheFramePresentedByTheTickThatTookItIn) {
  EmbeddedWindow window = open();
  const float before = value(gallery::Param::Gain);
  const auto& fader = gallery_rect(gallery::Slot::Gain);
  const std::vector<uint32_t> fader_before = shown_in(fader);
  host.push_back({gallery::index(gallery::Param::Gain), -12.0f});
  const size_t pushes = stub->surface->pushes.size();
  EXPECT_TRUE(window.tick()) << "the open editor took the host's change in itself";
  ASSERT_NE(value(gallery::Param::Gain), before);
  EXPECT_EQ(stub->surface->pushes.size(), pushes + 1) << "one frame, on this tick";
  EXPECT_NE(shown_in(fader), fader_before) << "the fader moved on that frame";
  EXPECT_EQ(pixels_unlike_a_fresh_frame(), 0u);
}

TEST_F(WindowClockTest, TheTooltipKeepsTimeWhateverTheHostsTimer) {
  struct Row {
    const char* name;
    double host_period;
    // Whether the window still wakes the host by itself once the host's timer is known.
    bool window_wakes;
  };
  const Row rows[] = {
      {"a host timer that keeps 16 ms drives the frames alone", 16.0, false},
      {"a 200 ms host timer leaves them to the window's own", 200.0, true},
      {"a 400 ms host timer likewise", 400.0, true},
      {"no host timer", 0.0, true},
  };
  const auto& rect = gallery_rect(gallery::Slot::Gain);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EmbeddedWindow window = open();
    next_host = next_window = NOW;
    const auto tip = [&] { return window.inner()->borrow()->view().tip_text().has_value(); };
    play(window, row.host_period, NOW + 100.0, [] { return false; });
    EXPECT_EQ(stub->timer_wakes, row.window_wakes);
    stub->handler->on_event({WindowEvent::PointerMoved{rect.x + rect.w / 2, rect.y + rect.h / 2, {}}});
    const double rest = NOW;
    play(window, row.host_period, rest + 499.0, tip);
    EXPECT_FALSE(tip()) << "not before the rest's 500 ms";
    const size_t pushes = stub->surface->pushes.size();
    play(window, row.host_period, rest + 500.0 + WINDOW_TIMER_MS + 1.0, tip);
    EXPECT_TRUE(tip()) << "shown " << NOW - rest << " ms after the rest";
    EXPECT_GT(stub->surface->pushes.size(), pushes) << "and presented";
  }
}

TEST_F(WindowClockTest, AHostTimerThatFallsBehindHandsTheFramesBack) {
  EmbeddedWindow window = open();
  next_host = next_window = NOW;
  play(window, 16.0, NOW + 100.0, [] { return false; });
  ASSERT_FALSE(stub->timer_wakes);
  const auto tip = [&] { return window.inner()->borrow()->view().tip_text().has_value(); };
  const auto& rect = gallery_rect(gallery::Slot::Gain);
  stub->handler->on_event({WindowEvent::PointerMoved{rect.x + rect.w / 2, rect.y + rect.h / 2, {}}});
  const double rest = NOW;
  // The host slows to one tick every 300 ms: the window's timer takes the frames over as
  // soon as the host's is late, and the tooltip is still on time.
  play(window, 300.0, rest + 500.0 + WINDOW_TIMER_MS + 1.0, tip);
  EXPECT_TRUE(stub->timer_wakes) << "the window wakes the host itself again";
  EXPECT_TRUE(tip()) << "shown " << NOW - rest << " ms after the rest";
}

TEST_F(WindowClockTest, AnIdleEditorAsksForNothingWhicheverClockDrivesIt) {
  for (const double host_period : {16.0, 200.0, 0.0}) {
    SCOPED_TRACE(host_period);
    EmbeddedWindow window = open();
    next_host = next_window = NOW;
    const int redraws = stub->redraw_requests;
    const size_t pushes = stub->surface->pushes.size();
    play(window, host_period, NOW + 1000.0, [] { return false; });
    EXPECT_EQ(stub->redraw_requests, redraws);
    EXPECT_EQ(stub->surface->pushes.size(), pushes);
  }
}

}  // namespace window_clock_test
