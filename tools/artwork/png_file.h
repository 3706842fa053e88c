#pragma once
// Pictures leave the generator as 8-bit RGBA PNG files, opaque ones included: Cairo's own
// writer would save an opaque picture as RGB, and the editor's images are all RGBA.

#include <cairo.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace ostrel::art {

/// The image's pixels as a PNG file: straight (not premultiplied) 8-bit RGBA.
std::expected<std::vector<uint8_t>, std::string> encode_png(cairo_surface_t* image);

/// Writes `bytes` to `path`, replacing any earlier file.
std::expected<void, std::string> write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace ostrel::art
