#pragma once
// The pixels an X11 window shows, children included, read back from the server: what the
// gui command's screenshot writes and what the end-to-end tests compare.

#include <xcb/xcb.h>

#include <expected>
#include <string>

#include "core/pixels.h"

namespace orvane::host {

/// What `window` (mapped, on a 24-bit true-colour screen) shows now, as opaque ARGB32; the
/// error is one line for the user.
std::expected<core::Image, std::string> grab_window(xcb_connection_t* connection, xcb_window_t window);

/// True when every pixel of `image` is the same: nothing has been drawn on it yet.
bool is_one_colour(const core::Image& image);

}  // namespace orvane::host
