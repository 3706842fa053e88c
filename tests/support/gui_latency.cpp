// gui-latency: measures Ostrel's editor in orvane-host gui on an X server of its own, for
// the figures reported on the editor's issue (never asserted: timings depend on the
// machine). It prints, for zoom 1 and zoom 2:
//   - idle: the host process's CPU time over 10 s with the editor open and nothing
//     changing (from /proc/<pid>/stat, all threads: the audio stream included);
//   - pointer to pixels over 300 pointer motions of a knob drag: from the server having
//     moved the pointer (a warp, then a round trip) to the knob's pixels changing on
//     screen, median, 99th percentile and worst, for the editor and, in the same run, for
//     trivial-x-client, which fills the knob's rectangle on each motion and nothing else.
//
//   gui-latency [ORVANE_HOST OSTREL_CLAP [TRIVIAL_X_CLIENT]]

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/gui/gui_run.h"
#include "ostrel/faceplate.h"

namespace {

using namespace orvane::host::testing;
using Clock = std::chrono::steady_clock;
using orvane::core::PixelRect;

constexpr int MOTIONS = 300;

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
std::vector<uint8_t> pixels(xcb_connection_t* c, xcb_window_t window, PixelRect rect) {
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

// A program whose window is measured, found by its process id.
struct Measured {
  std::unique_ptr<Child> child;
  xcb_window_t top = 0;
};

// Milliseconds from each of MOTIONS pointer moves, done by the server, to `rect` of the
// window changing. The pointer is held down on the rectangle's centre and moved up and
// down by a few pixels, at intervals that vary so the moves meet the programs' timers at
// every phase. Moves that changed nothing within a second are counted in `missed`.
std::vector<double> motion_latency(XServer& x, const Measured& m, PixelRect rect, int step, int& missed) {
  xcb_connection_t* c = x.connection();
  const PixelRect at = x.geometry(m.top);
  const int cx = at.x + rect.x + static_cast<int>(rect.w) / 2;
  const int cy = at.y + rect.y + static_cast<int>(rect.h) / 2;
  // A warp moves the pointer as a hand would, events and all; the round trip after it
  // returns once the server has done it.
  const auto warp = [&](int y) {
    xcb_warp_pointer(c, XCB_WINDOW_NONE, x.root(), 0, 0, 0, 0, static_cast<int16_t>(cx), static_cast<int16_t>(y));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  };
  xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "mousedown", "1"});
  std::this_thread::sleep_for(200ms);
  std::vector<double> times;
  uint32_t spacing = 12345;
  for (int i = 0; i < MOTIONS; ++i) {
    const auto shown = pixels(c, m.top, rect);
    warp(cy - step * (1 + i % 2));
    const auto from = Clock::now();
    bool changed = false;
    while (!changed && Clock::now() - from < 1s) changed = pixels(c, m.top, rect) != shown;
    if (changed) {
      times.push_back(ms(Clock::now() - from));
    } else {
      ++missed;
    }
    // 8 to 24 ms apart: a hand's motions come every few ms, and the timers tick every 16.
    spacing = spacing * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::microseconds(8000 + (spacing >> 8) % 16000));
  }
  xdotool({"mouseup", "1"});
  return times;
}

struct Summary {
  double median = 0, p99 = 0, worst = 0;
  size_t count = 0;
};

Summary summary(std::vector<double> v) {
  if (v.empty()) return {};
  std::ranges::sort(v);
  const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * v.size())) - 1)]; };
  return {at(0.5), at(0.99), v.back(), v.size()};
}

void print(const char* who, float zoom, const Summary& s, int missed) {
  std::printf("zoom %.0f  %-14s median %.2f ms  p99 %.2f ms  worst %.2f ms  over %zu motions", zoom, who, s.median, s.p99,
              s.worst, s.count);
  if (missed > 0) std::printf("  (%d changed nothing within 1 s)", missed);
  std::printf("\n");
}

// Starts `argv` with its output discarded and waits for its window to show a frame.
std::optional<Measured> start(XServer& x, std::vector<std::string> argv) {
  // exec keeps the process id, by which the window is found.
  argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$@\" >/dev/null", "sh"});
  Measured m{std::make_unique<Child>(argv, true)};
  const auto top = x.window_of(m.child->pid());
  if (!top || !wait_for_frame(x, *top)) return std::nullopt;
  m.top = *top;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string host = argc > 2 ? argv[1] : ORVANE_HOST_PATH;
  const std::string plugin = argc > 2 ? argv[2] : OSTREL_CLAP_PATH;
  const std::string trivial = argc > 3 ? argv[3] : TRIVIAL_X_CLIENT_PATH;
  XServer x;
  const auto& r = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(ostrel::faceplate::ControlSlot::Gain)].rect;
  for (const float zoom : {1.0f, 2.0f}) {
    // Step 1: the editor open at this zoom, idle after its first frame has settled.
    auto gui = start(x, {host, "gui", plugin, "--zoom", zoom == 1.0f ? "1" : "2"});
    if (!gui) {
      std::fprintf(stderr, "gui-latency: the editor did not appear\n");
      return 1;
    }
    std::this_thread::sleep_for(1s);
    const double cpu_before = cpu_seconds(gui->child->pid());
    const auto idle_start = Clock::now();
    std::this_thread::sleep_for(10s);
    const double cpu = cpu_seconds(gui->child->pid()) - cpu_before;
    const double wall = std::chrono::duration<double>(Clock::now() - idle_start).count();
    std::printf("zoom %.0f  idle: %.3f s of CPU in %.1f s = %.2f %% of one core\n", zoom, cpu, wall,
                100.0 * cpu / wall);

    // Step 2: the Gain knob dragged, against the trivial client filling the same rectangle.
    const PixelRect knob{static_cast<int32_t>(std::lround(r.x * zoom)), static_cast<int32_t>(std::lround(r.y * zoom)),
                         static_cast<uint32_t>(std::lround(r.w * zoom)), static_cast<uint32_t>(std::lround(r.h * zoom))};
    const int step = static_cast<int>(std::lround(6 * zoom));
    int missed = 0;
    const Summary editor = summary(motion_latency(x, *gui, knob, step, missed));
    print("editor", zoom, editor, missed);
    x.close(gui->top);
    gui->child->wait();
    gui.reset();

    const auto size = [&](float logical) { return std::to_string(std::lround(logical * zoom)); };
    auto baseline = start(x, {trivial, size(ostrel::faceplate::LAYOUT.size.w), size(ostrel::faceplate::LAYOUT.size.h),
                              std::to_string(knob.x), std::to_string(knob.y), std::to_string(knob.w),
                              std::to_string(knob.h)});
    if (!baseline) {
      std::fprintf(stderr, "gui-latency: the trivial client did not appear\n");
      return 1;
    }
    missed = 0;
    const Summary plain = summary(motion_latency(x, *baseline, knob, step, missed));
    print("trivial client", zoom, plain, missed);
    std::printf("zoom %.0f  editor / trivial client: median %.2fx, p99 %.2fx\n", zoom, editor.median / plain.median,
                editor.p99 / plain.p99);
  }
  return 0;
}
