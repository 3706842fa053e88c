#pragma once
// The presenter's surface on X11: a back buffer shared with the server through MIT-SHM, so
// a push is one small request however large the rectangle, and a plain PutImage upload of
// the same buffer where the server cannot share memory (a remote display, an X server
// started without the extension).

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/geom.h"
#include "core/pixels.h"
#include "native/present/surface.h"

namespace orvane::native::x11 {

class X11Surface : public Surface {
 public:
  /// A surface for `window` of `depth` bits; fails when the server's pixel format for that
  /// depth is not one 32-bit word per pixel.
  static std::expected<std::unique_ptr<X11Surface>, std::string> create(xcb_connection_t* connection,
                                                                       xcb_window_t window, uint8_t depth);
  X11Surface(const X11Surface&) = delete;
  X11Surface& operator=(const X11Surface&) = delete;
  ~X11Surface() override;

  std::expected<void, std::string> resize(uint32_t width, uint32_t height) override;
  core::Pixels back_buffer() override;
  bool holds_last_frame() const override { return holds_; }
  std::expected<void, std::string> push(std::span<const core::PixelRect> rects) override;
  std::expected<void, std::string> push_all() override;

  /// True while the buffer is shared with the server.
  bool shared() const { return segment_ != 0; }

 private:
  X11Surface(xcb_connection_t* connection, xcb_window_t window, uint8_t depth, bool shm);
  void release();
  bool attach_shared(size_t bytes);
  std::expected<void, std::string> put(const core::PixelRect& rect);
  // Waits until the server has read the shared buffer, so the next frame cannot tear it.
  std::expected<void, std::string> settle();

  xcb_connection_t* connection_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  uint8_t depth_;
  bool shm_available_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t* words_ = nullptr;
  // MIT-SHM: the server's segment id and our mapping; 0 and null when unshared.
  xcb_shm_seg_t segment_ = 0;
  void* mapping_ = nullptr;
  std::vector<uint32_t> plain_;
  std::vector<uint32_t> rows_;
  bool holds_ = false;
  // A round trip sent after the last shared push: its reply means the server has read
  // the pixels. It is collected before the buffer is written again, a frame later, when
  // it has long arrived, so presenting never waits for the server.
  std::optional<xcb_get_input_focus_cookie_t> in_flight_;
  std::optional<std::string> failed_;
};

}  // namespace orvane::native::x11
