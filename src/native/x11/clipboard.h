#pragma once
// Reading the X11 CLIPBOARD for a paste. X11 has no clipboard store: the text lives with
// the client that owns the selection and is asked for through the server, so a paste is a
// round trip to another program. The wait is bounded, so a hung owner costs the editor a
// moment, never a freeze; events that arrive meanwhile are kept for the window's next pump.
// A copy works the other way round: the window owns the CLIPBOARD and answers the requests
// of the programs that paste, for as long as it owns it.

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

/// The most text a copy offers: what one property change carries without splitting it.
inline constexpr size_t MAX_COPY_BYTES = 256 * 1024;

/// Makes `owner` the CLIPBOARD's owner; false when the server gave it to nobody.
bool own_clipboard(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t owner);

/// Answers another program's request for the CLIPBOARD we own holding `text`: the list of
/// targets, or the text as UTF8_STRING; any other target, or no text, is refused.
void answer_clipboard_request(xcb_connection_t* connection, const Atoms& atoms,
                              const xcb_selection_request_event_t& request, const std::optional<std::string>& text);

}  // namespace orvane::native::x11
