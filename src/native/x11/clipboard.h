#pragma once
// Reading the X11 CLIPBOARD for a paste. X11 has no clipboard store: the text lives with
// the client that owns the selection and is asked for through the server, so a paste is a
// round trip to another program. The wait is bounded, so a hung owner costs the editor a
// moment, never a freeze; events that arrive meanwhile are kept for the window's next pump.

#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "native/x11/atoms.h"

namespace orvane::native::x11 {

/// An event as XCB hands it out, freed with `free`.
using EventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

/// How long a paste waits for the clipboard's owner, in milliseconds.
inline constexpr double PASTE_WAIT_MS = 300.0;

/// The CLIPBOARD's text as UTF8_STRING, converted through a property of `requestor`; nothing
/// without an owner, for another type, a transfer too large to come in one piece, or no
/// answer within `wait_ms`. Other events read while waiting go to the back of `deferred`.
std::optional<std::string> read_clipboard(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t requestor,
                                          double wait_ms, std::deque<EventPtr>& deferred);

}  // namespace orvane::native::x11
