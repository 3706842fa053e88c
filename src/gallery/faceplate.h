#pragma once
// The gallery's faceplate, drawn in code instead of artwork: a plain panel with the
// captions, the labels of the action buttons and the marked slots of the meter and scope.

#include <memory>

#include "core/raster_source.h"

namespace gallery {

/// The faceplate at any scale.
std::unique_ptr<orvane::core::RasterSource> faceplate_raster();

}  // namespace gallery
