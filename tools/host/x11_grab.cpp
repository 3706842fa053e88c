/*
 * Reads a window's pixels back from the X server by waiting on each reply, and turns them into an
 * opaque image. Formats that a plain byte copy could not carry over are refused first, each with
 * its own message. A separate check tells whether a picture holds a single colour.
 */
#include "host/x11_grab.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/xcb_reply.h"

namespace orvane::host {

std::expected<core::Image, std::string> grab_window(xcb_connection_t* connection, xcb_window_t window) {
  const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!geometry) return std::unexpected("the window to grab is gone");
  if (geometry->depth != 24 && geometry->depth != 32) {
    return std::unexpected("only windows of 24-bit colour can be grabbed");
  }
  if (xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
    return std::unexpected("only servers with little-endian images can be grabbed");
  }
  const uint16_t width = geometry->width;
  const uint16_t height = geometry->height;
  // Z format of a window reads the screen's pixels inside it, which include its children.
  xcb_generic_error_t* error = nullptr;
  const auto image = owned(xcb_get_image_reply(
      connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), &error));
  // A refused request leaves an error here that the caller must free; on success the pointer is
  // still null and free does nothing.
  std::free(error);
  if (!image) return std::unexpected("the server refused to read the window (is it mapped?)");
  const size_t words = static_cast<size_t>(width) * height;
  // Depth 24 does not settle how pixels are stored. A 100 x 50 window must give 5000 words, so
  // 20000 bytes; with any other length the copy below would overrun or misplace pixels.
  if (static_cast<size_t>(xcb_get_image_data_length(image.get())) != words * 4) {
    return std::unexpected("only windows of 32 bits a pixel can be grabbed");
  }
  core::Image grabbed(width, height);
  std::memcpy(grabbed.words().data(), xcb_get_image_data(image.get()), words * 4);
  // The server's padding byte is undefined; the picture is opaque.
  for (uint32_t& word : grabbed.words()) word |= 0xFF000000u;
  return grabbed;
}

bool is_one_colour(const core::Image& image) {
  const auto words = image.words();
  return words.empty() || std::ranges::all_of(words, [&](uint32_t w) { return w == words.front(); });
}

}  // namespace orvane::host
