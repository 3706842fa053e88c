#pragma once
// The display's scale from the X resource database, as desktops set it for every toolkit:
// `Xft.dpi`, where 96 dots per inch is a scale of 1.

#include <string_view>

namespace orvane::native::x11 {

/// The scale `Xft.dpi` gives in `resources` (the text of the root window's
/// RESOURCE_MANAGER property); 1 when it is missing or not a positive number.
double scale_from_resources(std::string_view resources);

}  // namespace orvane::native::x11
