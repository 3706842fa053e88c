#pragma once
// The page images of the faceplate pictures themselves: decoded from the asset store on
// demand, so the compositor below this room never learns how.

#include <memory>

#include "core/page_images.h"

namespace orvane::core {

/// The page images an editor's compositor uses unless it is given others.
std::unique_ptr<PageImages> default_page_images();

}  // namespace orvane::core
