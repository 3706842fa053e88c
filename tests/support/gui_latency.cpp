// gui-latency: measures Ostrel's editor in orvane-host gui on an X server of its own, for
// the figures reported on the editor's issue (never asserted: timings depend on the
// machine). It prints two results:
//   - idle: the host process's CPU time over 10 s with the editor open and nothing
//     changing (from /proc/<pid>/stat, all threads: the audio stream included);
//   - input latency over 100 pointer motions of a knob drag, from the motion to the knob's
//     pixels changing on screen, median and worst: once with xdotool moving the pointer
//     (timed from starting it, so its own start-up is included), once with the pointer
//     warped by this program (timed from the server having done it: the editor's part).
//
//   gui-latency [ORVANE_HOST OSTREL_CLAP]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/gui/gui_run.h"
#include "ostrel/faceplate.h"

namespace {

using namespace orvane::host::testing;
using Clock = std::chrono::steady_clock;

// utime + stime of `pid`, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The pixels of `rect` in `window`, as the server holds them.
std::vector<uint8_t> pixels(xcb_connection_t* c, xcb_window_t window, orvane::core::PixelRect rect) {
  const auto image = orvane::host::owned(xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(rect.x),
                                        static_cast<int16_t>(rect.y), static_cast<uint16_t>(rect.w),
                                        static_cast<uint16_t>(rect.h), ~0u),
                          nullptr));
  if (!image) return {};
  const uint8_t* data = xcb_get_image_data(image.get());
  return {data, data + xcb_get_image_data_length(image.get())};
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const std::string host = argc > 2 ? argv[1] : ORVANE_HOST_PATH;
  const std::string plugin = argc > 2 ? argv[2] : OSTREL_CLAP_PATH;
  XServer x;
  Child gui({host, "gui", plugin}, true);
  const auto top = x.window_of(gui.pid());
  if (!top || !wait_for_frame(x, *top)) {
    std::fprintf(stderr, "gui-latency: the editor did not appear\n");
    return 1;
  }

  // Step 1: idle, after the first frame has settled.
  std::this_thread::sleep_for(1s);
  const double cpu_before = cpu_seconds(gui.pid());
  const auto idle_start = Clock::now();
  std::this_thread::sleep_for(10s);
  const double cpu = cpu_seconds(gui.pid()) - cpu_before;
  const double wall = std::chrono::duration<double>(Clock::now() - idle_start).count();
  std::printf("idle: %.3f s of CPU in %.1f s = %.2f %% of one core\n", cpu, wall, 100.0 * cpu / wall);

  // Step 2: a knob held and moved up and down by 6 pixels, 100 times.
  const auto& r = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(ostrel::faceplate::ControlSlot::gain)].rect;
  const orvane::core::PixelRect knob{static_cast<int32_t>(r.x), static_cast<int32_t>(r.y), static_cast<uint32_t>(r.w),
                                     static_cast<uint32_t>(r.h)};
  const int cx = knob.x + 32, cy = knob.y + 32;
  xcb_connection_t* c = x.connection();
  // A pointer warp moves the pointer as a hand would, events and all; the round trip after
  // it returns once the server has done it.
  const auto warp = [&](int y) {
    xcb_warp_pointer(c, XCB_WINDOW_NONE, x.root(), 0, 0, 0, 0, static_cast<int16_t>(cx), static_cast<int16_t>(y));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  };
  const auto xdotool_move = [&](int y) { xdotool({"mousemove", std::to_string(cx), std::to_string(y)}); };
  xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "mousedown", "1"});
  int missed = 0;
  // Milliseconds from calling `move` (from its return with `after_return`) to changed pixels.
  const auto measure = [&](const std::function<void(int)>& move, bool after_return) {
    std::vector<double> times;
    for (int i = 0; i < 100; ++i) {
      const auto shown = pixels(c, *top, knob);
      const auto started = Clock::now();
      move(cy - 6 * (1 + i % 2));
      const auto from = after_return ? Clock::now() : started;
      bool changed = false;
      while (!changed && Clock::now() - from < 1s) changed = pixels(c, *top, knob) != shown;
      if (changed) {
        times.push_back(ms(Clock::now() - from));
      } else {
        ++missed;
      }
      std::this_thread::sleep_for(20ms);
    }
    return times;
  };
  const std::vector<double> by_xdotool = measure(xdotool_move, false);
  const std::vector<double> by_warp = measure(warp, true);
  xdotool({"mouseup", "1"});
  gui.send("close");
  gui.wait();
  const auto report = [](const char* what, std::vector<double> v) {
    if (v.empty()) return;
    std::ranges::sort(v);
    std::printf("latency %s: median %.1f ms, worst %.1f ms over %zu moves\n", what, v[v.size() / 2], v.back(), v.size());
  };
  report("from starting xdotool", by_xdotool);
  report("from a pointer warp done by the server", by_warp);
  if (missed > 0) std::printf("%d moves changed nothing within 1 s\n", missed);
  return 0;
}
