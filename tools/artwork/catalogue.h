#pragma once
// The thirteen pictures the editor carries, by the names the build and the product use.

#include <functional>
#include <string_view>
#include <vector>

#include "artwork/canvas.h"
#include "artwork/lettering.h"

namespace ostrel::art {

/// Every picture is drawn afresh at each of these densities (image pixels per logical unit).
inline constexpr double DENSITIES[] = {1.0, 1.5, 2.0};

/// One picture, or a run of frames drawn by the same hand.
struct Artwork {
  /// Names its files and symbols, e.g. "knob_body"; frames add their number: "knob_body3".
  std::string_view stem;
  /// Names its table in the generated header, e.g. "KNOB_BODY".
  std::string_view constant;
  Extent size;
  /// 1 for a single picture, else the frame count; frames are numbered from 1.
  int frames;
  /// Draws frame `frame` (1 for a single picture).
  std::function<void(const Canvas&, int frame)> draw;
};

/// The pictures in the order the header lists them.
std::vector<Artwork> catalogue(const Lettering& lettering);

}  // namespace ostrel::art
