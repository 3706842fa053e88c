// trivial-x-client WIDTH HEIGHT X Y W H: the least an X program can do to answer a pointer
// motion, the baseline gui-latency measures the editor against. One top-level window of
// WIDTH x HEIGHT pixels, black but for the rectangle (X, Y, W, H); on every pointer motion
// the rectangle is filled in the other of two colours and the request flushed at once. One thread, one connection,
// blocked in the server's event queue the rest of the time. It ends when its window is
// closed or its standard input does.

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

template <typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) return 2;
  std::array<int, 6> n{};
  for (size_t i = 0; i < n.size(); ++i) n[i] = std::atoi(argv[i + 1]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const std::array<uint32_t, 2> values{screen->black_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_POINTER_MOTION |
                                                                XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<uint16_t>(n[0]),
                    static_cast<uint16_t>(n[1]), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values.data());
  // gui-latency finds the window it measures by its owner's process id.
  const auto pid = static_cast<uint32_t>(getpid());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, nullptr);
  xcb_map_window(c, window);
  xcb_flush(c);
  const xcb_rectangle_t rect{static_cast<int16_t>(n[2]), static_cast<int16_t>(n[3]), static_cast<uint16_t>(n[4]),
                             static_cast<uint16_t>(n[5])};
  const std::array<uint32_t, 2> colours{0x00FF9A2E, 0x00ECECEC};
  size_t shown = 0;
  std::array<pollfd, 2> fds{{{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
  for (;;) {
    while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(c), &std::free}) {
      const uint8_t type = event->response_type & 0x7F;
      if (type != XCB_MOTION_NOTIFY && type != XCB_EXPOSE) continue;
      if (type == XCB_MOTION_NOTIFY) shown ^= 1;
      xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colours[shown]);
      xcb_poly_fill_rectangle(c, window, gc, 1, &rect);
      xcb_flush(c);
    }
    if (xcb_connection_has_error(c) != 0) return 0;
    if (poll(fds.data(), fds.size(), -1) < 0) return 1;
    if (fds[1].revents != 0) return 0;
  }
}
