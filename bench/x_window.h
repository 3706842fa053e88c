#pragma once
// A mapped top-level window on $DISPLAY for the benchmarks that put pixels on a real X
// server (run them under xvfb-run); `ok` is false without a display.

#include <xcb/xcb.h>

#include <cstdint>

namespace ostrel_bench {

struct XWindow {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  xcb_window_t window = 0;
  uint8_t depth = 24;

  XWindow(uint16_t width, uint16_t height) {
    if (xcb_connection_has_error(connection) != 0) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    depth = screen->root_depth;
    window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(connection, window);
    xcb_flush(connection);
  }
  ~XWindow() {
    if (window != 0) xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
  }
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;
  bool ok() const { return window != 0; }
};

}  // namespace ostrel_bench
