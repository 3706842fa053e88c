#pragma once
// The gallery's bindings: the framework's own where one fits, and small ones of the
// gallery's for the kinds whose work the editor view does (menus, tabs, preset actions,
// panels): a click queues the view request that opens or performs it.

#include <memory>
#include <vector>

#include "binding/binding.h"

namespace gallery {

/// One binding per control, in control order.
std::vector<std::unique_ptr<orvane::binding::Binding>> bindings();

}  // namespace gallery
