#pragma once
// The display's scale from the X resource database, as desktops set it for every toolkit:
// `Xft.dpi`, where 96 dots per inch is a scale of 1.

#include <xcb/xcb.h>

#include <string>
#include <string_view>

namespace orvane::native::x11 {

/// The most of the RESOURCE_MANAGER property that is read; desktops write a few KiB.
inline constexpr size_t RESOURCES_LIMIT = 16u << 20;

/// The scale `Xft.dpi` gives in `resources` (the text of the root window's
/// RESOURCE_MANAGER property), kept within the zoom steps' range; 1 when it is missing or
/// not a positive number.
double scale_from_resources(std::string_view resources);

/// The whole text of the RESOURCE_MANAGER property on `root` (up to `RESOURCES_LIMIT`
/// bytes), read in pieces; empty when there is none.
std::string read_resources(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t resource_manager);

}  // namespace orvane::native::x11
