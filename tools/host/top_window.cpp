#include "host/top_window.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "host/x11_grab.h"
#include "host/xcb_reply.h"

namespace orvane::host {

namespace {

// The host's own colour around and behind an editor, far from any faceplate's.
constexpr uint32_t BACKGROUND = 0x202428;

// Format 8 means the length counts bytes; a terminating zero is sent only if the view includes
// one.
void set_text(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, std::string_view text) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<uint32_t>(text.size()), text.data());
}

}  // namespace

std::expected<TopWindow, std::string> TopWindow::open(uint32_t width, uint32_t height, const std::string& title) {
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  // xcb_connect never returns null: a failed connection is an object in an error state, which
  // still has to be released with xcb_disconnect.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    const char* display = std::getenv("DISPLAY");
    return std::unexpected(display && *display ? std::string("cannot open the X display ") + display
                                               : std::string("cannot open an X display: DISPLAY is not set"));
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  // The display string can name a screen, as in ":0.1", and the setup lists screens in order, so
  // screen 1 is reached after one step.
  for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;

  const xcb_window_t window = xcb_generate_id(c);
  // The server reads the values in the order of their mask bits, lowest first, so the back pixel
  // must stand before the event mask.
  const std::array<uint32_t, 2> values{BACKGROUND, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values.data());

  const xcb_atom_t protocols = intern_atom(c, "WM_PROTOCOLS");
  const xcb_atom_t delete_window = intern_atom(c, "WM_DELETE_WINDOW");
  // With this protocol announced, the window manager answers a click on the close button with a
  // client message, which take_events turns into a close event; without it, the manager may cut
  // the whole connection.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &delete_window);
  set_text(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
  // WM_NAME's STRING type is Latin-1; this second property carries the title as UTF-8, and current
  // window managers prefer it.
  set_text(c, window, intern_atom(c, "_NET_WM_NAME"), intern_atom(c, "UTF8_STRING"), title);
  // WM_CLASS is two strings, each with its terminating zero.
  constexpr std::string_view CLASS{"orvane-host\0orvane-host\0", 24};
  set_text(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, CLASS);
  // The pid lets a test (or a window manager) tell one host's window from another's.
  const uint32_t pid = static_cast<uint32_t>(getpid());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, intern_atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
  xcb_flush(c);
  return TopWindow(c, window, protocols, delete_window);
}

TopWindow::~TopWindow() {
  // Runs while the connection is still open, since members are destroyed only after this body;
  // without a connection there is no window to destroy.
  if (connection_) xcb_destroy_window(connection_.get(), window_);
}

// For waiting only: xcb may already have moved events into its own queue while it waited for a
// reply, and those do not make the descriptor readable, so drain take_events before sleeping.
int TopWindow::fd() const { return xcb_get_file_descriptor(connection_.get()); }

// An xcb connection error is permanent: once this is true, the connection cannot be used again.
bool TopWindow::broken() const { return xcb_connection_has_error(connection_.get()) != 0; }

void TopWindow::map() { xcb_map_window(connection_.get(), window_); }

void TopWindow::unmap() { xcb_unmap_window(connection_.get(), window_); }

void TopWindow::resize(uint32_t width, uint32_t height) {
  const std::array<uint32_t, 2> size{width, height};
  xcb_configure_window(connection_.get(), window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size.data());
}

// A direction that cannot be resized gets equal minimum and maximum sizes: a fixed editor of 600
// by 400 has both at 600 by 400. Null hints fix both directions. The current size matters only for
// fixed directions, so call this again when that size changes.
void TopWindow::set_size_hints(const clap::abi::clap_gui_resize_hints* hints, uint32_t width, uint32_t height) {
  // WM_NORMAL_HINTS: flags, x, y, width, height, min w/h, max w/h, increments, min and max
  // aspect, base size, gravity.
  constexpr uint32_t P_MIN_SIZE = 1u << 4, P_MAX_SIZE = 1u << 5, P_ASPECT = 1u << 7;
  std::array<uint32_t, 18> h{};
  const bool fixed_w = hints == nullptr || !hints->can_resize_horizontally;
  const bool fixed_h = hints == nullptr || !hints->can_resize_vertically;
  h[0] = P_MIN_SIZE | P_MAX_SIZE;
  h[5] = fixed_w ? width : 1;
  h[6] = fixed_h ? height : 1;
  // 0x7FFF is the largest signed 16-bit value, the range of X coordinates, and so stands for no
  // limit.
  h[7] = fixed_w ? width : 0x7FFF;
  h[8] = fixed_h ? height : 0x7FFF;
  // A ratio with a zero term is meaningless and is left out. Otherwise the minimum and maximum
  // aspect are set alike, which pins the shape: 3 and 2 allow 600 by 400 but not 600 by 500.
  if (hints != nullptr && hints->preserve_aspect_ratio && hints->aspect_ratio_width > 0 &&
      hints->aspect_ratio_height > 0) {
    h[0] |= P_ASPECT;
    h[11] = h[13] = hints->aspect_ratio_width;
    h[12] = h[14] = hints->aspect_ratio_height;
  }
  xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<uint32_t>(h.size()), h.data());
}

void TopWindow::flush() { xcb_flush(connection_.get()); }

std::vector<WindowEvent> TopWindow::take_events() {
  std::vector<WindowEvent> events;
  while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_.get())) {
    const auto event = owned(raw);
    switch (event->response_type & 0x7F) {
      case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(raw);
        if (e->window != window_) break;
        if (!events.empty() && events.back().kind == WindowEvent::Kind::Resized) events.pop_back();
        events.push_back({WindowEvent::Kind::Resized, e->width, e->height});
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        const auto* e = reinterpret_cast<const xcb_client_message_event_t*>(raw);
        if (e->type == wm_protocols_ && e->format == 32 && e->data.data32[0] == wm_delete_window_) {
          events.push_back({WindowEvent::Kind::Close});
        }
        break;
      }
      default:
        break;
    }
  }
  return events;
}

// Asks the server for the root window's present geometry, as the setup data dates from the connect
// and would miss a later change of resolution. Without a reply both numbers are 0, which callers
// must treat as unknown.
std::pair<uint32_t, uint32_t> TopWindow::screen_size() const {
  xcb_connection_t* c = connection_.get();
  const auto root = owned(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root), nullptr));
  return root ? std::make_pair<uint32_t, uint32_t>(root->width, root->height) : std::make_pair(0u, 0u);
}

std::expected<core::Image, std::string> TopWindow::grab() const { return grab_window(connection_.get(), window_); }

// Looks at each visible direct child and takes more than one colour in its pixels as proof of
// drawing, so an editor that paints a single flat colour counts as not drawn. Each step waits for
// the server, which makes this too slow for every turn of a loop.
bool TopWindow::child_has_drawn() const {
  xcb_connection_t* c = connection_.get();
  const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window_), nullptr));
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
    // A child can vanish between the tree query and this one, which gives no reply; it is passed
    // over like a hidden one.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    const auto image = grab_window(c, children[i]);
    if (image && !is_one_colour(*image)) return true;
  }
  return false;
}

}  // namespace orvane::host
