#pragma once
// Copies the compositor's frames into a window. While the back buffer still holds the last
// frame only the rectangles the compositor redrew are converted and pushed; resizes,
// exposes and the first frame convert and push everything.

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

  /// Sizes the back buffer for frames of `width` x `height`.
  std::expected<void, std::string> resize(uint32_t width, uint32_t height) { return surface_->resize(width, height); }

  /// Puts `frame` on screen: `rects` are what the compositor redrew, `full` asks for every
  /// pixel and `exposed` says the window lost what it showed. True when the whole frame
  /// was pushed.
  std::expected<bool, std::string> present(const core::Pixels& frame, std::span<const core::PixelRect> rects,
                                           bool full, bool exposed);
  /// How many frames reached the surface so far: an idle editor must not add to it.
  uint64_t presented() const { return presented_; }

 private:
  std::unique_ptr<Surface> surface_;
  std::vector<core::PixelRect> pushed_;
  uint64_t presented_ = 0;
};

/// Converts the pixels of `rect` from `frame` into `back`; both are at least that large.
void convert_rect(const core::Pixels& frame, const core::Pixels& back, core::PixelRect rect);

}  // namespace orvane::native
