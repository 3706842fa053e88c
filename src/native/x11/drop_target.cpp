#include "native/x11/drop_target.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "native/x11/uri_list.h"

namespace orvane::native::x11 {

namespace {

// XCB allocates replies with malloc and leaves freeing them to the caller.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Reads the first 32-bit value of a property, at the cost of a round trip. A missing property or
// one of another type comes back without a value and gives nothing, so callers can also use this
// as a test for existence.
std::optional<xcb_window_t> window_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type) {
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

DropTarget::DropTarget(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window, xcb_window_t root,
                       std::string hostname, Deliver deliver)
    : connection_(connection),
      atoms_(atoms),
      window_(window),
      root_(root),
      hostname_(std::move(hostname)),
      deliver_(std::move(deliver)) {}

DropTarget::~DropTarget() {
  // Only take back a proxy that still points at us: another editor may have replaced it.
  if (proxied_top_level_ != XCB_WINDOW_NONE &&
      window_property(connection_, proxied_top_level_, atoms_.xdnd_proxy, XCB_ATOM_WINDOW) == window_) {
    xcb_delete_property(connection_, proxied_top_level_, atoms_.xdnd_proxy);
    xcb_flush(connection_);
  }
}

void DropTarget::announce(xcb_window_t top_level) {
  const uint32_t version = VERSION;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_.xdnd_aware, XCB_ATOM_ATOM, 32, 1, &version);
  if (top_level == XCB_WINDOW_NONE || top_level == window_) return;
  if (window_property(connection_, top_level, atoms_.xdnd_aware, XCB_ATOM_ATOM)) return;  // the host takes drops
  // The proxy window must name itself too, so a source can tell a live proxy from a stale one.
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_.xdnd_proxy, XCB_ATOM_WINDOW, 32, 1, &window_);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, top_level, atoms_.xdnd_proxy, XCB_ATOM_WINDOW, 32, 1,
                      &window_);
  // Set only after our own write, so the destructor never looks at a window we left alone.
  proxied_top_level_ = top_level;
}

bool DropTarget::client_message(const xcb_client_message_event_t& message) {
  if (message.format != 32) return false;
  const xcb_atom_t type = message.type;
  if (type == atoms_.xdnd_enter) {
    enter(message);
  } else if (type == atoms_.xdnd_position) {
    position(message);
  } else if (type == atoms_.xdnd_leave) {
    // A late leave from an earlier source must not end the drag now in progress.
    if (message.data.data32[0] == source_) {
      deliver_({WindowEvent::FileDragLeft{}});
      reset();
    }
  } else if (type == atoms_.xdnd_drop) {
    drop(message);
  } else {
    return false;
  }
  return true;
}

// The enter message has room for three types, in words 2 to 4; bit 0 of word 1 says there are
// more. Only then is the source's list fetched, and at most its first 256 atoms are looked at.
bool DropTarget::offers_uri_list(const xcb_client_message_event_t& message) const {
  const uint32_t* data = message.data.data32;
  if ((data[1] & 1u) == 0) {
    return data[2] == atoms_.uri_list || data[3] == atoms_.uri_list || data[4] == atoms_.uri_list;
  }
  // More than three types: the full list is on the source window.
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, data[0], atoms_.xdnd_type_list, XCB_ATOM_ATOM, 0, 256),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32) return false;
  const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (types[i] == atoms_.uri_list) return true;
  }
  return false;
}

void DropTarget::enter(const xcb_client_message_event_t& message) {
  // Clears what an abandoned drag left behind. If the version check below returns early, `source_`
  // stays empty, so later positions and drops from that source are ignored.
  reset();
  // The version sits in the top byte: 0x05000001 gives 5, with bit 0 set for a long type list.
  const uint32_t version = message.data.data32[1] >> 24;
  if (version < OLDEST) return;  // older sources expect replies we do not give
  source_ = message.data.data32[0];
  addressed_ = message.window;
  version_ = std::min(version, VERSION);
  uri_list_ = offers_uri_list(message);
  deliver_({WindowEvent::FileDragEntered{}});
}

void DropTarget::position(const xcb_client_message_event_t& message) {
  if (message.data.data32[0] != source_ || source_ == XCB_WINDOW_NONE) return;
  const auto root_x = static_cast<int16_t>(message.data.data32[2] >> 16);
  const auto root_y = static_cast<int16_t>(message.data.data32[2] & 0xFFFFu);
  Reply<xcb_translate_coordinates_reply_t> at(
      xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, root_, window_, root_x, root_y),
                                      nullptr),
      &std::free);
  bool inside = false;
  if (at) {
    x_ = at->dst_x;
    y_ = at->dst_y;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr), &std::free);
    inside = geometry && at->dst_x >= 0 && at->dst_y >= 0 && at->dst_x < geometry->width && at->dst_y < geometry->height;
  }
  // Over the host's part of a proxied top-level the drop is not ours to take.
  accepted_ = uri_list_ && inside && deliver_({WindowEvent::FileDragMoved{}}) == EventReply::AcceptDrop;
  // Bit 1 asks for a position message on every move, so leaving the editor's area over
  // the host's window flips the answer.
  const uint32_t flags = (accepted_ ? 1u : 0u) | 2u;
  send(source_, atoms_.xdnd_status, {addressed_, flags, 0, 0, accepted_ ? atoms_.xdnd_action_copy : xcb_atom_t{XCB_ATOM_NONE}});
}

void DropTarget::drop(const xcb_client_message_event_t& message) {
  if (message.data.data32[0] != source_ || source_ == XCB_WINDOW_NONE) return;
  // A refused drop is still answered, so the source can end its side of the drag.
  if (!accepted_) {
    finish(false);
    return;
  }
  awaiting_data_ = true;
  // Only starts the transfer: the source writes the list into `drop_data` on our window and a
  // SelectionNotify follows. The timestamp comes from the drop message, so the request refers to
  // this very drag.
  xcb_convert_selection(connection_, window_, atoms_.xdnd_selection, atoms_.uri_list, atoms_.drop_data,
                        message.data.data32[2]);
  xcb_flush(connection_);
}

bool DropTarget::selection_notify(const xcb_selection_notify_event_t& notify) {
  if (notify.requestor != window_ || notify.selection != atoms_.xdnd_selection || !awaiting_data_) return false;
  awaiting_data_ = false;
  if (notify.property == XCB_ATOM_NONE) {
    finish(false);
    return true;
  }
  constexpr uint32_t MAX_WORDS = URI_LIST_LIMIT / 4;
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(
          connection_, xcb_get_property(connection_, 1, window_, atoms_.drop_data, XCB_GET_PROPERTY_TYPE_ANY, 0, MAX_WORDS),
          nullptr),
      &std::free);
  if (!reply || reply->format != 8) {
    finish(false);
    return true;
  }
  std::string_view list(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        static_cast<size_t>(xcb_get_property_value_length(reply.get())));
  // A longer list is taken as far as it was read; the server keeps a property it was asked
  // to delete while some of it is unread.
  if (reply->bytes_after != 0) {
    list = whole_lines(list);
    xcb_delete_property(connection_, window_, atoms_.drop_data);
  }
  std::vector<std::string> paths = file_paths(list, hostname_);
  const bool any = !paths.empty();
  if (any) deliver_({WindowEvent::FilesDropped{x_, y_, std::move(paths)}});
  finish(any);
  return true;
}

void DropTarget::finish(bool accepted) {
  // Versions before 5 have no accepted flag; their sources treat Finished as success.
  const uint32_t flags = version_ >= 5 && accepted ? 1u : 0u;
  send(source_, atoms_.xdnd_finished,
       {addressed_, flags, version_ >= 5 && accepted ? atoms_.xdnd_action_copy : xcb_atom_t{XCB_ATOM_NONE}, 0, 0});
  // Must follow the send, which still needs `source_`, `addressed_` and `version_`.
  reset();
}

void DropTarget::send(xcb_window_t to, xcb_atom_t type, const std::array<uint32_t, 5>& data) {
  if (to == XCB_WINDOW_NONE) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = to;
  event.type = type;
  for (size_t i = 0; i < data.size(); ++i) event.data.data32[i] = data[i];
  // With an empty event mask the server delivers to the client that created the window, whatever
  // that client has selected.
  xcb_send_event(connection_, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(connection_);
}

// Forgets the drag but not `proxied_top_level_`, which lasts as long as the window.
void DropTarget::reset() {
  source_ = XCB_WINDOW_NONE;
  addressed_ = XCB_WINDOW_NONE;
  version_ = 0;
  uri_list_ = false;
  accepted_ = false;
  awaiting_data_ = false;
}

}  // namespace orvane::native::x11
