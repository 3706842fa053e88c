#pragma once
// The display side of the software presenter: a CPU back buffer of one window and the
// pushes that put parts of it on screen. The X11 surface is the real one; tests give the
// presenter a surface that records what was pushed.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/geom.h"
#include "core/pixels.h"

namespace orvane::native {

class Surface {
 public:
  virtual ~Surface() = default;

  /// Makes the back buffer `width` x `height` pixels (both at least 1); its contents are
  /// undefined afterwards.
  virtual std::expected<void, std::string> resize(uint32_t width, uint32_t height) = 0;
  /// The back buffer: one 0x00RRGGBB word per pixel, row-major.
  virtual core::Pixels back_buffer() = 0;
  /// True while the back buffer still holds every pixel of the frame pushed last.
  virtual bool holds_last_frame() const = 0;
  /// Puts `rects` of the back buffer on screen.
  virtual std::expected<void, std::string> push(std::span<const core::PixelRect> rects) = 0;
  /// Puts the whole back buffer on screen.
  virtual std::expected<void, std::string> push_all() = 0;
};

}  // namespace orvane::native
