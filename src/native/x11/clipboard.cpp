#include "native/x11/clipboard.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvane::native::x11 {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The most text one paste takes, in 32-bit units of the property request: 1 MiB.
constexpr uint32_t MAX_LENGTH = 1u << 18;

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits for the owner's answer to our request; the property it names, XCB_ATOM_NONE for
// a refusal, nothing when time runs out or the connection breaks.
std::optional<xcb_atom_t> await_notify(xcb_connection_t* c, const Atoms& atoms, xcb_window_t requestor,
                                       double wait_ms, std::deque<EventPtr>& deferred) {
  const double deadline = now_ms() + wait_ms;
  while (xcb_connection_has_error(c) == 0) {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
      EventPtr event(raw, &std::free);
      if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*event);
        if (notify.requestor == requestor && notify.selection == atoms.clipboard) return notify.property;
      }
      deferred.push_back(std::move(event));
    }
    const double remaining = deadline - now_ms();
    if (remaining <= 0.0) return std::nullopt;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::ceil(remaining)));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> read_clipboard(xcb_connection_t* c, const Atoms& atoms, xcb_window_t requestor,
                                          double wait_ms, std::deque<EventPtr>& deferred) {
  // Step 1: without an owner there is nothing to paste and nobody to wait for.
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.clipboard), nullptr), &std::free);
  if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;

  // Step 2: ask the owner to put the text as UTF-8 into our property.
  xcb_delete_property(c, requestor, atoms.paste_data);
  xcb_convert_selection(c, requestor, atoms.clipboard, atoms.utf8_string, atoms.paste_data, XCB_CURRENT_TIME);
  xcb_flush(c);

  // Step 3: its answer, within the wait.
  const std::optional<xcb_atom_t> property = await_notify(c, atoms, requestor, wait_ms, deferred);
  if (!property || *property == XCB_ATOM_NONE) return std::nullopt;

  // Step 4: read and delete the property. INCR announces a transfer in pieces, which a
  // name field never needs; it is refused like any other type.
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 1, requestor, *property, XCB_GET_PROPERTY_TYPE_ANY, 0, MAX_LENGTH),
                             nullptr),
      &std::free);
  if (!reply || reply->type != atoms.utf8_string || reply->format != 8) return std::nullopt;
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

bool own_clipboard(xcb_connection_t* c, const Atoms& atoms, xcb_window_t owner) {
  xcb_set_selection_owner(c, owner, atoms.clipboard, XCB_CURRENT_TIME);
  Reply<xcb_get_selection_owner_reply_t> now(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.clipboard), nullptr), &std::free);
  return now && now->owner == owner;
}

void answer_clipboard_request(xcb_connection_t* c, const Atoms& atoms, const xcb_selection_request_event_t& request,
                              const std::optional<std::string>& text) {
  // Old clients name no property; the target itself is the one to use then.
  xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
  if (request.selection != atoms.clipboard || !text || text->size() > MAX_COPY_BYTES) {
    property = XCB_ATOM_NONE;
  } else if (request.target == atoms.targets) {
    const xcb_atom_t offered[] = {atoms.targets, atoms.utf8_string};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2, offered);
  } else if (request.target == atoms.utf8_string) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, atoms.utf8_string, 8,
                        static_cast<uint32_t>(text->size()), text->data());
  } else {
    property = XCB_ATOM_NONE;
  }
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
  xcb_flush(c);
}

}  // namespace orvane::native::x11
