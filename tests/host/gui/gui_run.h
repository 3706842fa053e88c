#pragma once
// What the end-to-end editor tests drive: an X server of their own (tests run in parallel
// and each moves the pointer, so they cannot share one), orvane-host gui on it with its
// stdin and stdout piped, xdotool for the user's hands and grabs of what the window shows.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/pixels.h"
#include "core/raster/png.h"
#include "host/x11_grab.h"
#include "host/xcb_reply.h"
#include "support/child.h"

namespace orvane::host::testing {

using namespace std::chrono_literals;

using test_support::Child;

/// Runs `argv` to its end; its exit code.
inline int run(const std::vector<std::string>& argv) {
  Child child(argv);
  return child.wait(30s);
}

/// A virtual X server of its own, made this process's $DISPLAY while it lives.
class XServer {
 public:
  /// A 3000 x 1200 true-colour screen; `extra` arguments go to Xvfb (e.g. "-extension", "MIT-SHM").
  explicit XServer(const std::vector<std::string>& extra = {}) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                  "3000x1200x24", "-nolisten", "tcp"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // Xvfb reports each display number it finds taken on its way to a free one.
    server_ = std::make_unique<Child>(argv, false, true);
    ::close(fds[1]);
    // Xvfb writes its display number, then a newline, once it accepts connections.
    std::string number;
    char ch = 0;
    pollfd fd{fds[0], POLLIN, 0};
    while (::poll(&fd, 1, 10000) > 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to " + display_);
  }
  ~XServer() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
    unsetenv("DISPLAY");
  }

  /// Ends the server at once, as a crash or a closed session would; every client's
  /// connection breaks.
  void stop() {
    xcb_disconnect(connection_);
    connection_ = nullptr;
    server_.reset();
  }

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

  /// The children of `window`, bottom first.
  std::vector<xcb_window_t> children(xcb_window_t window) const {
    const auto tree = owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree) return {};
    const auto* list = xcb_query_tree_children(tree.get());
    std::vector<xcb_window_t> kids(static_cast<size_t>(xcb_query_tree_children_length(tree.get())));
    std::copy_n(list, kids.size(), kids.begin());
    return kids;
  }

  /// Position (in root coordinates) and size of `window`; all zero when it is gone.
  core::PixelRect geometry(xcb_window_t window) const {
    const auto g = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    const auto t = owned(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root(), 0, 0), nullptr));
    if (!g || !t) return {};
    return {t->dst_x, t->dst_y, g->width, g->height};
  }

  /// Sends the window manager's close request (WM_DELETE_WINDOW) to `window`.
  void close(xcb_window_t window) const {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(connection_);
  }

  xcb_atom_t atom(std::string_view name) const { return intern_atom(connection_, name); }

  /// The top-level window whose _NET_WM_PID is `pid`, waiting up to `timeout` for it.
  std::optional<xcb_window_t> window_of(pid_t pid, std::chrono::milliseconds timeout = 10s) const {
    const xcb_atom_t pid_atom = atom("_NET_WM_PID");
    const auto until = std::chrono::steady_clock::now() + timeout;
    do {
      for (const xcb_window_t w : children(root())) {
        const auto r = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, w, pid_atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (r && xcb_get_property_value_length(r.get()) == 4 &&
            *static_cast<const uint32_t*>(xcb_get_property_value(r.get())) == static_cast<uint32_t>(pid)) {
          return w;
        }
      }
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
  }

  /// Reports children of `window` being made, mapped and destroyed to next_child_event.
  void watch_children(xcb_window_t window) const {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server watches before anything the caller does next reaches it
    // through another client.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  /// Waits up to `timeout` for an event of `type` (XCB_MAP_NOTIFY, XCB_DESTROY_NOTIFY...)
  /// about a watched window's child; the child, or nothing.
  std::optional<xcb_window_t> next_child_event(uint8_t type, std::chrono::milliseconds timeout = 10s) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      const auto e = owned(xcb_poll_for_event(connection_));
      if (!e) {
        std::this_thread::sleep_for(10ms);
        continue;
      }
      if ((e->response_type & 0x7F) != type) continue;
      // MapNotify and DestroyNotify both carry the event window, then the child.
      return reinterpret_cast<const xcb_map_notify_event_t*>(e.get())->window;
    }
    return std::nullopt;
  }

  /// What `window` shows now (empty when it cannot be read).
  core::Image grab(xcb_window_t window) const {
    auto image = grab_window(connection_, window);
    return image ? std::move(*image) : core::Image();
  }

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
  xcb_connection_t* connection_ = nullptr;
};

/// Runs xdotool with `args` on the current display; true when it succeeded.
inline bool xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv) == 0;
}

/// Waits until `holds()` is true, for the host and the X server answer in their own time on
/// a busy machine; its last answer.
template <class Check>
bool eventually(Check holds, std::chrono::milliseconds timeout = 5s) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!holds() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  return holds();
}

/// The editor embedded in a host's window: its first child.
inline std::optional<xcb_window_t> editor_in(const XServer& x, xcb_window_t top, std::chrono::milliseconds timeout = 10s) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  do {
    if (const auto kids = x.children(top); !kids.empty()) return kids.front();
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

/// Waits until `window` shows more than one colour (its first frame); false on timeout.
inline bool wait_for_frame(const XServer& x, xcb_window_t window, std::chrono::milliseconds timeout = 10s) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  do {
    const core::Image image = x.grab(window);
    if (image.width() > 0 && !is_one_colour(image)) return true;
    std::this_thread::sleep_for(30ms);
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

/// The smallest rectangle holding every pixel where `a` and `b` differ (empty when none);
/// both must be the same size.
inline core::PixelRect changed_area(const core::Image& a, const core::Image& b) {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (uint32_t y = 0; y < a.height(); ++y) {
    for (uint32_t x = 0; x < a.width(); ++x) {
      if (a.at(x, y) == b.at(x, y)) continue;
      x0 = std::min<int32_t>(x0, x);
      y0 = std::min<int32_t>(y0, y);
      x1 = std::max<int32_t>(x1, x);
      y1 = std::max<int32_t>(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, static_cast<uint32_t>(x1 - x0 + 1), static_cast<uint32_t>(y1 - y0 + 1)};
}

/// The picture in the PNG file at `path`.
inline std::expected<core::Image, std::string> read_png(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return core::decode_png(bytes);
}

/// The whole text of the file at `path` (empty when there is none).
inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The numbers of the host's "value ID NAME VALUE" lines for parameter `id`, in order.
inline std::vector<double> values_of(const std::vector<std::string>& lines, uint32_t id) {
  std::vector<double> values;
  const std::string prefix = "value " + std::to_string(id) + " ";
  for (const auto& line : lines) {
    if (line.starts_with(prefix)) values.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
  }
  return values;
}

/// `a` followed by `b`, for building xdotool command lines.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// A test with its own X server and a scratch folder, opening `orvane-host gui` on it.
class HostGuiTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// A running host, its window and the editor embedded in it.
  struct Open {
    std::unique_ptr<Child> host;
    xcb_window_t top = 0;
    xcb_window_t editor = 0;
  };
  /// Starts the host on `plugin` with `extra` arguments, its standard error into
  /// `stderr_file` when given, and waits for the editor's first frame.
  Open open(const std::string& plugin, const std::vector<std::string>& extra = {},
            const std::optional<std::filesystem::path>& stderr_file = std::nullopt) {
    std::vector<std::string> argv{ORVANE_HOST_PATH, "gui", plugin};
    argv.insert(argv.end(), extra.begin(), extra.end());
    // exec keeps the host's process id, by which its window is found.
    if (stderr_file) argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", stderr_file->string()});
    Open o{std::make_unique<Child>(argv, true)};
    const auto top = x.window_of(o.host->pid());
    EXPECT_TRUE(top) << "the host opened no window";
    if (!top) return o;
    o.top = *top;
    const auto editor = editor_in(x, o.top);
    EXPECT_TRUE(editor) << "no editor in the host's window";
    if (editor) o.editor = *editor;
    EXPECT_TRUE(wait_for_frame(x, o.top)) << "the editor drew nothing";
    return o;
  }
  /// Waits until `window` is `w` x `h`; its size then (or when waiting gave up).
  std::pair<uint32_t, uint32_t> settle(xcb_window_t window, uint32_t w, uint32_t h) const {
    core::PixelRect g;
    for (int i = 0; i < 200; ++i) {
      g = x.geometry(window);
      if (g.w == w && g.h == h) break;
      std::this_thread::sleep_for(20ms);
    }
    return {g.w, g.h};
  }
  /// The new editor window that replaces the one in `top` after "reopen".
  std::optional<xcb_window_t> reopen(Open& o) {
    x.watch_children(o.top);
    o.host->send("reopen");
    if (!x.next_child_event(XCB_DESTROY_NOTIFY)) return std::nullopt;
    return x.next_child_event(XCB_MAP_NOTIFY);
  }
  /// Opens `plugin` at `zoom`, closes and reopens its editor, closes the window saving the
  /// state and opens the plug-in again from that state: each time the window and the
  /// editor must be `w` x `h`.
  void expect_zoom_kept(const std::string& plugin, const std::string& zoom, uint32_t w, uint32_t h) {
    SCOPED_TRACE("zoom " + zoom);
    const std::filesystem::path state = dir / ("zoom " + zoom + ".state");
    {
      Open o = open(plugin, {"--zoom", zoom, "--state-out", state});
      EXPECT_EQ(settle(o.top, w, h), std::make_pair(w, h));
      const auto reopened = reopen(o);
      ASSERT_TRUE(reopened) << "the editor was not reopened";
      EXPECT_EQ(settle(*reopened, w, h), std::make_pair(w, h));
      ASSERT_EQ(close(o), 0);
    }
    Open o = open(plugin, {"--state-in", state});
    EXPECT_EQ(settle(o.top, w, h), std::make_pair(w, h));
    EXPECT_EQ(settle(o.editor, w, h), std::make_pair(w, h));
    EXPECT_EQ(close(o), 0);
  }
  /// The host's exit code after the window manager's close request.
  int close(Open& o) const {
    x.close(o.top);
    return o.host->wait();
  }

  XServer x;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvane-gui-" + std::to_string(getpid()));
};

}  // namespace orvane::host::testing
