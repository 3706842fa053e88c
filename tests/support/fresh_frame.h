#pragma once
// What a window showing an editor should show: the frame a fresh editor view of the same
// state draws at the window's scale, and how near a back buffer must come to it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "core/pixels.h"
#include "editor/editor_state.h"
#include "core/raster_source.h"
#include "editor/view/editor_view.h"

namespace orvane::test_support {

/// The whole frame a new view over `state` with the faceplate `raster` draws at `scale`.
inline core::Image fresh_frame(editor::EditorState& state, std::unique_ptr<core::RasterSource> raster, float scale) {
  editor::EditorView view(state, std::move(raster));
  view.set_scale(scale);
  core::Image frame(view.frame_size().width, view.frame_size().height);
  view.render(state, frame.pixels());
  return frame;
}

/// How many of a back buffer's `words` (`width` x `height`, row after row) are not the
/// back-buffer word of the pixel `drawn` has there: alpha left in, or a colour channel off
/// by more than a rounding step (a rectangle repainted on its own may round an edge's
/// coverage differently from a whole frame); SIZE_MAX when the sizes differ.
inline size_t words_unlike(std::span<const uint32_t> words, uint32_t width, uint32_t height,
                           const core::Image& drawn) {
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

}  // namespace orvane::test_support
