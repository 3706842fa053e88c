#pragma once
// What a window showing Ostrel's editor should show: the frame a fresh editor view of the
// same state draws at the window's scale, and how near a back buffer must come to it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/pixels.h"
#include "editor/editor_state.h"
#include "editor/view/editor_view.h"
#include "ostrel/editor_definition.h"

namespace ostrel_test {

/// The whole frame a new view over `state` draws at `scale`.
inline orvane::core::Image fresh_frame(orvane::editor::EditorState& state, float scale) {
  orvane::editor::EditorView view(state, ostrel::faceplate_raster());
  view.set_scale(scale);
  orvane::core::Image frame(view.frame_size().width, view.frame_size().height);
  view.render(state, frame.pixels());
  return frame;
}

/// How many of a back buffer's `words` (`width` x `height`, row after row) are not the
/// back-buffer word of the pixel `drawn` has there: alpha left in, or a colour channel off
/// by more than a rounding step (a rectangle repainted on its own may round an edge's
/// coverage differently from a whole frame); SIZE_MAX when the sizes differ.
inline size_t words_unlike(std::span<const uint32_t> words, uint32_t width, uint32_t height,
                           const orvane::core::Image& drawn) {
  if (width != drawn.width() || height != drawn.height() || words.size() != size_t{width} * height) return SIZE_MAX;
  size_t unlike = 0;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t word = words[size_t{y} * width + x];
      bool off = word >> 24 != 0;
      for (int shift = 0; shift < 24; shift += 8) {
        off = off || std::abs(static_cast<int>((word >> shift) & 0xFF) -
                              static_cast<int>((drawn.at(x, y) >> shift) & 0xFF)) > 2;
      }
      unlike += off;
    }
  }
  return unlike;
}

}  // namespace ostrel_test
