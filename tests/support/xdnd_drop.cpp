// xdnd-drop: drops files onto an X11 window the way a file manager does, for the
// end-to-end tests of editors that accept file drops.
//
//   xdnd-drop (--window ID | --at X Y) FILE...
//
// The target is the window under root position X, Y (or window ID). When its top-level
// window carries XdndProxy, the messages go to the proxy, as GTK file managers send them;
// otherwise to the deepest window under the point that carries XdndAware. The drag offers
// text/uri-list with one percent-encoded file:// URI a file, and the tool exits 0 once the
// target reports the drop accepted, or 1 with one line saying what went wrong.
//
// Written by hand: the XDND handshake is a few client messages and one selection, and no
// Debian package offers it outside a whole toolkit.

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/xcb_reply.h"

namespace {

constexpr uint32_t VERSION = 5;
constexpr int STEP_TIMEOUT_MS = 5000;

using orvane::host::owned;


[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "xdnd-drop: %s\n", message.c_str());
  std::exit(1);
}

class Drag {
 public:
  explicit Drag(xcb_connection_t* c) : c_(c), root_(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root) {}

  xcb_atom_t atom(std::string_view name) { return orvane::host::intern_atom(c_, name); }

  // The first 32-bit word of a window's property, or nothing.
  std::optional<uint32_t> word(xcb_window_t w, xcb_atom_t property) {
    const auto r =
        owned(xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  }

  // The windows under root position (x, y) below `from`, outermost first.
  std::vector<xcb_window_t> path_at(xcb_window_t from, int16_t x, int16_t y) {
    std::vector<xcb_window_t> path;
    xcb_window_t w = from;
    while (w != XCB_WINDOW_NONE) {
      path.push_back(w);
      const auto r = owned(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, root_, w, x, y), nullptr));
      if (!r) break;
      w = r->child;
    }
    return path;
  }

  // The root position of the centre of `w`.
  std::pair<int16_t, int16_t> centre_of(xcb_window_t w) {
    const auto g = owned(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
    if (!g) fail("no window " + std::to_string(w));
    const auto r = owned(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr));
    if (!r) fail("cannot place window " + std::to_string(w));
    return {static_cast<int16_t>(r->dst_x + g->width / 2), static_cast<int16_t>(r->dst_y + g->height / 2)};
  }

  void send(xcb_window_t to, xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    std::memcpy(e.data.data32, data.data(), sizeof e.data.data32);
    xcb_send_event(c_, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c_);
  }

  // The next event, or null after `timeout_ms`.
  orvane::host::XcbReply<xcb_generic_event_t> next_event(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) return owned(e);
      if (xcb_connection_has_error(c_)) fail("the X connection was lost");
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return owned<xcb_generic_event_t>(nullptr);
      pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(left.count()));
    }
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
};

std::string uri_of(const std::filesystem::path& path) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const unsigned char ch : std::filesystem::absolute(path).lexically_normal().string()) {
    if (std::isalnum(ch) || std::strchr("/-._~", ch) != nullptr) {
      uri += static_cast<char>(ch);
    } else {
      uri += '%';
      uri += HEX[ch >> 4];
      uri += HEX[ch & 15];
    }
  }
  return uri;
}

}  // namespace

int main(int argc, char** argv) {
  // Step 1: the command line.
  std::optional<xcb_window_t> window;
  std::optional<std::pair<int16_t, int16_t>> at;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--window" && i + 1 < argc) {
      window = static_cast<xcb_window_t>(std::strtoul(argv[++i], nullptr, 0));
    } else if (arg == "--at" && i + 2 < argc) {
      at = {static_cast<int16_t>(std::atoi(argv[i + 1])), static_cast<int16_t>(std::atoi(argv[i + 2]))};
      i += 2;
    } else {
      files.emplace_back(arg);
    }
  }
  if ((window.has_value() == at.has_value()) || files.empty()) fail("usage: xdnd-drop (--window ID | --at X Y) FILE...");
  std::string uris;
  for (const auto& f : files) uris += uri_of(f) + "\r\n";

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) fail("cannot open the X display");
  Drag drag(c);
  const xcb_atom_t aware = drag.atom("XdndAware"), proxy_atom = drag.atom("XdndProxy");
  const xcb_atom_t enter = drag.atom("XdndEnter"), position = drag.atom("XdndPosition"),
                   status = drag.atom("XdndStatus"), leave = drag.atom("XdndLeave"), drop = drag.atom("XdndDrop"),
                   finished = drag.atom("XdndFinished"), selection = drag.atom("XdndSelection"),
                   copy = drag.atom("XdndActionCopy"), uri_list = drag.atom("text/uri-list"),
                   targets = drag.atom("TARGETS");

  // Step 2: the target under the point, or its top-level's proxy.
  const auto [x, y] = at ? *at : drag.centre_of(*window);
  const std::vector<xcb_window_t> path = drag.path_at(window ? *window : drag.root_, x, y);
  const size_t top = window ? 0 : 1;
  if (path.size() <= top) fail("no window under the point");
  xcb_window_t target = XCB_WINDOW_NONE;
  xcb_window_t send_to = XCB_WINDOW_NONE;
  if (const auto proxy = drag.word(path[top], proxy_atom); proxy && drag.word(*proxy, aware)) {
    target = path[top];
    send_to = *proxy;
  } else {
    for (size_t i = path.size(); i-- > top;) {
      if (drag.word(path[i], aware)) {
        target = send_to = path[i];
        break;
      }
    }
  }
  if (target == XCB_WINDOW_NONE) fail("no window under the point accepts drops (none carries XdndAware)");
  const uint32_t version = std::min(VERSION, *drag.word(send_to, aware));

  // Step 3: a source window owning the selection that carries the URIs.
  const xcb_window_t source = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, source, drag.root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(c, source, selection, XCB_CURRENT_TIME);

  // Step 4: enter and position, until the target answers.
  drag.send(send_to, target, enter, {source, version << 24, uri_list, 0, 0});
  drag.send(send_to, target, position, {source, 0, uint32_t(uint16_t(x)) << 16 | uint16_t(y), XCB_CURRENT_TIME, copy});
  bool dropped = false;
  for (;;) {
    const auto event = drag.next_event(STEP_TIMEOUT_MS);
    if (!event) fail(dropped ? "the target never finished the drop" : "the target never answered the drag");
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_SELECTION_REQUEST) {
      // The target reads the URIs.
      const auto* r = reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
      xcb_atom_t property = r->property == XCB_ATOM_NONE ? r->target : r->property;
      if (r->target == uri_list) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, property, uri_list, 8,
                            static_cast<uint32_t>(uris.size()), uris.data());
      } else if (r->target == targets) {
        const std::array<xcb_atom_t, 2> offered{targets, uri_list};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, property, XCB_ATOM_ATOM, 32, 2, offered.data());
      } else {
        property = XCB_ATOM_NONE;
      }
      xcb_selection_notify_event_t n{};
      n.response_type = XCB_SELECTION_NOTIFY;
      n.time = r->time;
      n.requestor = r->requestor;
      n.selection = r->selection;
      n.target = r->target;
      n.property = property;
      xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
      xcb_flush(c);
      continue;
    }
    if (type != XCB_CLIENT_MESSAGE) continue;
    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
    if (m->type == status && !dropped) {
      // Accepted, so drop; refused, so leave.
      if ((m->data.data32[1] & 1) == 0) {
        drag.send(send_to, target, leave, {source, 0, 0, 0, 0});
        fail("the target refused the drop");
      }
      drag.send(send_to, target, drop, {source, 0, XCB_CURRENT_TIME, 0, 0});
      dropped = true;
    } else if (m->type == finished) {
      // Version 5 says whether the drop was taken; older versions only that it ended.
      const bool accepted = version < 5 || (m->data.data32[1] & 1) != 0;
      xcb_disconnect(c);
      if (!accepted) fail("the target did not accept the drop");
      return 0;
    }
  }
}
