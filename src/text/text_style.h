#pragma once
// How a piece of text looks: which face, in what colour, how large.

#include <memory>

#include "core/colour.h"
#include "text/face.h"

namespace orvane::text {

/// The face, colour and size a string is drawn with.
struct TextStyle {
  /// The thread's face, shared by every style that draws with it.
  std::shared_ptr<const Face> face;
  /// Straight (not premultiplied) colour.
  core::Rgba colour;
  /// In logical units: the font's pixel size at scale 1.
  float size = 0.0f;
};

}  // namespace orvane::text
