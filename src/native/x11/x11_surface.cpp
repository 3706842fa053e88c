#include "native/x11/x11_surface.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fmt/format.h>

namespace orvane::native::x11 {

namespace {

// The largest strip a PutImage push gathers the rows of a narrow rectangle into.
constexpr uint32_t GATHERED_BYTES = 256 * 1024;

// Pixels per ZPixmap word for `depth`, from the server's formats.
uint8_t bits_per_pixel(xcb_connection_t* connection, uint8_t depth) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
    if (it.data->depth == depth) return it.data->bits_per_pixel;
  }
  // No usable format has 0 bits, so create() turns down a depth the server does not list.
  return 0;
}

bool server_has_shm(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
  if (extension == nullptr || extension->present == 0) return false;
  // The version reply is ours to free, while the extension data above belongs to the connection
  // and must not be freed.
  std::unique_ptr<xcb_shm_query_version_reply_t, decltype(&std::free)> version(
      xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr), &std::free);
  return version != nullptr;
}

std::string x11_error(std::string_view what, const xcb_generic_error_t* error) {
  return fmt::format("X11 {} failed (error {})", what, error != nullptr ? error->error_code : 0);
}

}  // namespace

std::expected<std::unique_ptr<X11Surface>, std::string> X11Surface::create(xcb_connection_t* connection,
                                                                          xcb_window_t window, uint8_t depth) {
  // Depth counts meaningful bits, not storage: depth 24 kept in 32 bits passes, but packed into 24
  // it is refused, because the buffer is addressed as uint32_t words.
  if (bits_per_pixel(connection, depth) != 32) {
    return std::unexpected(fmt::format("the display stores {}-bit pixels in {} bits, not 32", depth,
                                       bits_per_pixel(connection, depth)));
  }
  if (xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
    return std::unexpected(std::string("the display wants most-significant-byte-first pixels"));
  }
  return std::unique_ptr<X11Surface>(new X11Surface(connection, window, depth, server_has_shm(connection)));
}

X11Surface::X11Surface(xcb_connection_t* connection, xcb_window_t window, uint8_t depth, bool shm)
    : connection_(connection), window_(window), gc_(xcb_generate_id(connection)), depth_(depth), shm_available_(shm) {
  // A graphics context has these exposures on by default; off, drawing with it adds no such events
  // to the queue the window reads.
  const uint32_t no_exposures = 0;
  xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
}

X11Surface::~X11Surface() {
  (void)settle();
  release();
  xcb_free_gc(connection_, gc_);
}

// Clears each handle as it gives it up, so a second call does nothing. Callers settle first, while
// the server may still be reading the segment.
void X11Surface::release() {
  if (segment_ != 0) {
    xcb_shm_detach(connection_, segment_);
    segment_ = 0;
  }
  if (mapping_ != nullptr) {
    shmdt(mapping_);
    mapping_ = nullptr;
  }
  words_ = nullptr;
}

bool X11Surface::attach_shared(size_t bytes) {
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* mapping = shmat(id, nullptr, 0);
  // Marked for removal at once: the segment lives while we or the server have it attached
  // and goes with them, even when the host crashes.
  shmctl(id, IPC_RMID, nullptr);
  // Tested only after the removal mark, so that a segment nobody managed to map is destroyed at
  // once instead of outliving the process.
  if (mapping == reinterpret_cast<void*>(-1)) return false;
  const xcb_shm_seg_t segment = xcb_generate_id(connection_);
  // The checked request waits for the server's verdict, so members are set only once both sides
  // have the segment.
  std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
      xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, static_cast<uint32_t>(id), 0)),
      &std::free);
  if (error) {
    // A server on another machine has the extension but cannot see our memory.
    shmdt(mapping);
    return false;
  }
  segment_ = segment;
  mapping_ = mapping;
  words_ = static_cast<uint32_t*>(mapping);
  return true;
}

std::expected<void, std::string> X11Surface::resize(uint32_t width, uint32_t height) {
  (void)settle();  // the old segment may still be being read
  release();
  holds_ = false;
  width_ = width;
  height_ = height;
  const size_t bytes = static_cast<size_t>(width) * height * sizeof(uint32_t);
  if (shm_available_ && attach_shared(bytes)) {
    plain_ = {};
    return {};
  }
  // One failed attach rules out sharing for the life of this surface; later resizes go straight to
  // the plain buffer.
  shm_available_ = false;
  plain_.assign(static_cast<size_t>(width) * height, 0);
  words_ = plain_.data();
  return {};
}

std::expected<void, std::string> X11Surface::put(const core::PixelRect& rect) {
  // Clip to the buffer: X coordinates are 16-bit and the rectangles come from frame sizes.
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{rect.x} + rect.w, width_);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.y} + rect.h, height_);
  if (right <= left || bottom <= top) return {};
  const auto w = static_cast<uint16_t>(right - left);
  const auto x = static_cast<int16_t>(left);
  if (segment_ != 0) {
    xcb_shm_put_image(connection_, window_, gc_, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_),
                      static_cast<uint16_t>(left), static_cast<uint16_t>(top), w,
                      static_cast<uint16_t>(bottom - top), x, static_cast<int16_t>(top), depth_,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    return {};
  }
  // PutImage carries the pixels in the request: send as many rows as fit in one. Rows as
  // wide as the buffer lie one after the other in it and go as they are; a narrower
  // rectangle is gathered a strip at a time, and the strip stays small so the window
  // never holds a second frame for it.
  const uint32_t max_bytes = xcb_get_maximum_request_length(connection_) * 4u - 64u;
  const bool whole_rows = left == 0 && right == width_;
  const uint32_t strip_bytes = whole_rows ? max_bytes : std::min(max_bytes, GATHERED_BYTES);
  const int64_t rows_per_request = std::max<int64_t>(1, strip_bytes / (w * 4u));
  for (int64_t y = top; y < bottom; y += rows_per_request) {
    const int64_t rows = std::min(rows_per_request, bottom - y);
    const uint32_t* from = words_ + y * width_;
    if (!whole_rows) {
      rows_.resize(static_cast<size_t>(rows) * w);
      for (int64_t r = 0; r < rows; ++r) std::copy_n(words_ + (y + r) * width_ + left, w, rows_.data() + r * w);
      from = rows_.data();
    }
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, w, static_cast<uint16_t>(rows), x,
                  static_cast<int16_t>(y), 0, depth_, static_cast<uint32_t>(rows * w * 4),
                  reinterpret_cast<const uint8_t*>(from));
  }
  return {};
}

std::expected<void, std::string> X11Surface::settle() {
  if (!in_flight_) return {};
  xcb_generic_error_t* error = nullptr;
  // The exchange empties in_flight_ before waiting, so a reply is collected only once, even if the
  // wait fails. A lost connection gives neither reply nor error.
  std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
      xcb_get_input_focus_reply(connection_, *std::exchange(in_flight_, std::nullopt), &error), &std::free);
  if (error != nullptr || reply == nullptr) {
    const std::string message = x11_error("image upload", error);
    std::free(error);
    return std::unexpected(message);
  }
  return {};
}

core::Pixels X11Surface::back_buffer() {
  // A lost connection shows at the next push; the pixels may be written regardless.
  if (auto settled = settle(); !settled) failed_ = std::move(settled.error());
  return {words_, width_, height_, width_};
}

std::expected<void, std::string> X11Surface::push(std::span<const core::PixelRect> rects) {
  // Reports a failure that back_buffer() could not return, and clears it so that the following
  // push tries again.
  if (auto failed = std::exchange(failed_, std::nullopt)) return std::unexpected(std::move(*failed));
  if (xcb_connection_has_error(connection_) != 0) return std::unexpected(std::string("the X server connection is lost"));
  for (const core::PixelRect& rect : rects) {
    if (auto done = put(rect); !done) return done;
  }
  // The server handles a connection's requests in order, so one marker after the last rectangle
  // covers them all. Plain uploads need none, as their pixels are copied out of the buffer.
  if (segment_ != 0) in_flight_ = xcb_get_input_focus(connection_);
  xcb_flush(connection_);
  holds_ = true;
  return {};
}

std::expected<void, std::string> X11Surface::push_all() {
  const core::PixelRect all{0, 0, width_, height_};
  return push(std::span(&all, 1));
}

}  // namespace orvane::native::x11
