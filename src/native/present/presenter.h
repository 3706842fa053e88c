#pragma once
// Puts the compositor's frames into a window. The editor draws straight into the back
// buffer, so the window keeps one frame, not a frame and its copy. While the back buffer
// still holds the last frame only the rectangles the compositor redrew are made into
// back-buffer words and pushed; a new back buffer is drawn whole, and resizes, exposes
// and the first frame push everything.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/geom.h"
#include "core/pixels.h"
#include "native/present/surface.h"

namespace orvane::native {

/// The back-buffer word of a frame pixel: its colour without alpha. The faceplate is
/// opaque, so premultiplied colour is the colour seen.
constexpr uint32_t back_buffer_word(uint32_t frame_pixel) { return frame_pixel & 0x00FF'FFFFu; }

class Presenter {
 public:
  explicit Presenter(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {}

  /// Sizes the back buffer for frames of `width` x `height`; what it held is gone.
  std::expected<void, std::string> resize(uint32_t width, uint32_t height) { return surface_->resize(width, height); }

  /// Where the next frame is drawn: the back buffer, once the display has read the frame
  /// pushed last. Frame pixels go in as they are; `present` turns the redrawn ones into
  /// back-buffer words.
  core::Pixels target() { return surface_->back_buffer(); }
  /// True while `target` still holds every pixel of the frame presented last; when false,
  /// the next frame must be drawn into it whole.
  bool holds_last_frame() const { return surface_->holds_last_frame(); }

  /// Puts the frame drawn into `target` on screen: `rects` are what the compositor redrew,
  /// `full` asks for every pixel and `exposed` says the window lost what it showed. True
  /// when the whole frame was pushed.
  std::expected<bool, std::string> present(std::span<const core::PixelRect> rects, bool full, bool exposed);
  /// How many frames reached the surface so far: an idle editor must not add to it.
  uint64_t presented() const { return presented_; }

 private:
  std::unique_ptr<Surface> surface_;
  std::vector<core::PixelRect> pushed_;
  uint64_t presented_ = 0;
};

/// Turns the frame pixels of `rect` in `back` into back-buffer words, where they lie on it.
void to_back_buffer_words(const core::Pixels& back, core::PixelRect rect);

}  // namespace orvane::native
