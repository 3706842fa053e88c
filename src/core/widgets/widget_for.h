#pragma once
// The widget the toolkit gives a control: drawn from its skin when it has one and its kind
// has a sprite widget, else the kind's primitive widget.

#include <memory>

#include "core/control.h"
#include "core/raster/skin_cache.h"
#include "core/widget.h"

namespace orvane::core {

/// A new widget for `control`; skinned controls share their skin's raster through `skins`.
std::unique_ptr<Widget> widget_for(const Control& control, SkinCache& skins);

}  // namespace orvane::core
