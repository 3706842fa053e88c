#pragma once
// The gui command's top-level X11 window, on a connection of its own: the parent a
// plug-in's editor embeds into, as in a DAW. It reports what the window manager does to
// it (resizes, the close button) and is told what size to take.

#include <xcb/xcb.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clap/abi/ext/gui.h"
#include "core/pixels.h"

namespace orvane::host {

/// Something the window manager or the user did to the window.
struct WindowEvent {
  enum class Kind : uint8_t { Resized, Close };
  Kind kind;
  uint32_t width = 0;
  uint32_t height = 0;
};

/// An open connection and one top-level window on it.
class TopWindow {
 public:
  /// Connects to $DISPLAY and makes an unmapped `width` x `height` window called `title`;
  /// the error is one line for the user.
  static std::expected<TopWindow, std::string> open(uint32_t width, uint32_t height, const std::string& title);
  TopWindow(TopWindow&&) noexcept = default;
  TopWindow& operator=(TopWindow&&) = delete;
  ~TopWindow();

  /// The window's id, for set_parent.
  xcb_window_t id() const { return window_; }
  /// The connection's file descriptor, for poll.
  int fd() const;
  xcb_connection_t* connection() const { return connection_.get(); }
  /// True once the server has gone away.
  bool broken() const;

  void map();
  void unmap();
  /// Asks for a new size (the window manager may still change it).
  void resize(uint32_t width, uint32_t height);
  /// Tells the window manager how the window may be resized: freely as `hints` says, or
  /// not at all (null), from its present `width` x `height`.
  void set_size_hints(const clap::abi::clap_gui_resize_hints* hints, uint32_t width, uint32_t height);
  /// Sends queued requests to the server.
  void flush();
  /// The events that arrived since the last call, a burst of resizes folded into the last.
  std::vector<WindowEvent> take_events();
  /// The size of the screen the window is on.
  std::pair<uint32_t, uint32_t> screen_size() const;
  /// What the window shows now, its children included.
  std::expected<core::Image, std::string> grab() const;
  /// True once some child window inside it shows more than one colour: the editor has
  /// presented a frame.
  bool child_has_drawn() const;

 private:
  struct Disconnect {
    void operator()(xcb_connection_t* c) const noexcept { xcb_disconnect(c); }
  };
  TopWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t delete_window)
      : connection_(connection), window_(window), wm_protocols_(protocols), wm_delete_window_(delete_window) {}

  std::unique_ptr<xcb_connection_t, Disconnect> connection_;
  xcb_window_t window_;
  xcb_atom_t wm_protocols_;
  xcb_atom_t wm_delete_window_;
};

}  // namespace orvane::host
