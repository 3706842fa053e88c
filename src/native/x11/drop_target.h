#pragma once
// The editor window as an XDND drop target (versions 3 to 5), written by hand because no
// maintained library speaks the target side over XCB. Only `text/uri-list` is taken: other
// offers get a refusing status, so the source shows the drag as not droppable here.
//
// GTK-based file managers look for `XdndAware` on top-level windows only. While the host's
// top-level window has none of its own, it carries an `XdndProxy` pointing at the editor,
// so drags over the host's window reach us; the proxy is removed again when we close.

#include <xcb/xcb.h>

#include <functional>
#include <string>

#include "core/geom.h"
#include "native/shell/window_event.h"
#include "native/x11/atoms.h"

namespace orvane::native::x11 {

class DropTarget {
 public:
  using Deliver = std::function<EventReply(const WindowEvent&)>;

  /// The newest protocol version spoken, announced in `XdndAware`.
  static constexpr uint32_t VERSION = 5;
  /// The oldest a source may speak.
  static constexpr uint32_t OLDEST = 3;

  DropTarget(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window, xcb_window_t root,
             std::string hostname, Deliver deliver);
  DropTarget(const DropTarget&) = delete;
  DropTarget& operator=(const DropTarget&) = delete;
  ~DropTarget();

  /// Marks the window, and the host's top-level when it lets us, as a drop target.
  void announce(xcb_window_t top_level);
  /// True when the message was an XDND message and was handled.
  bool client_message(const xcb_client_message_event_t& message);
  /// The dropped data arriving; true when it was ours.
  bool selection_notify(const xcb_selection_notify_event_t& notify);

 private:
  void enter(const xcb_client_message_event_t& message);
  void position(const xcb_client_message_event_t& message);
  void drop(const xcb_client_message_event_t& message);
  void reset();
  void send(xcb_window_t to, xcb_atom_t type, const std::array<uint32_t, 5>& data);
  void finish(bool accepted);
  bool offers_uri_list(const xcb_client_message_event_t& message) const;

  xcb_connection_t* connection_;
  const Atoms& atoms_;
  xcb_window_t window_;
  xcb_window_t root_;
  xcb_window_t proxied_top_level_ = XCB_WINDOW_NONE;
  std::string hostname_;
  Deliver deliver_;

  // The drag in progress.
  xcb_window_t source_ = XCB_WINDOW_NONE;
  // The window the source addressed: ours, or the host's top-level through the proxy.
  xcb_window_t addressed_ = XCB_WINDOW_NONE;
  uint32_t version_ = 0;
  bool uri_list_ = false;
  bool accepted_ = false;
  bool awaiting_data_ = false;
  // The last position, in device pixels of our window.
  double x_ = 0.0;
  double y_ = 0.0;
};

}  // namespace orvane::native::x11
