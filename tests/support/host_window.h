#pragma once
// A host's top-level window on the test's X connection, the parent an embedded editor
// opens in; destroyed with the owner.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>

namespace ostrel_test {

/// A connection to $DISPLAY and a mapped top-level window `width` x `height` on it.
struct HostWindow {
  HostWindow(uint16_t width, uint16_t height) {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
      ADD_FAILURE() << "these tests need an X server (DISPLAY)";
      return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(connection, window);
    xcb_flush(connection);
  }
  ~HostWindow() {
    if (window != 0) xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
};

}  // namespace ostrel_test
