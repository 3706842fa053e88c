#pragma once
// The primitive widget each kind of control gets when nothing better is at hand: no skin,
// or a kind that sprites do not cover.

#include <memory>

#include "core/control.h"
#include "core/widget.h"

namespace orvane::core {

/// A new primitive widget for a control of `kind`.
std::unique_ptr<Widget> default_widget(const ControlKind& kind);

}  // namespace orvane::core
