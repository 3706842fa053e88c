#pragma once
// What every snapshot program does around its drawing: take the output folder from the
// command line and write each picture there as a PNG, saying where it went.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "core/pixels.h"
#include "core/raster/png.h"

namespace ostrel::snapshot {

/// The folder named by the only argument, created if need be; none after a message on
/// stderr (the exit status is then 2 for a wrong command line, else 1).
inline std::optional<std::filesystem::path> output_folder(int argc, char** argv, const char* program, int& status) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", program);
    status = 2;
    return std::nullopt;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "%s: can't create %s: %s\n", program, out.c_str(), error.message().c_str());
    status = 1;
    return std::nullopt;
  }
  return out;
}

/// Writes `image` to `path` as a PNG and prints the path; false after a message on stderr.
inline bool write_picture(const std::filesystem::path& path, const orvane::core::Image& image, const char* program) {
  const auto png = orvane::core::encode_png(image);
  bool written = false;
  if (png) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    written = static_cast<bool>(out.flush());
  }
  if (!written) {
    std::fprintf(stderr, "%s: can't write %s: %s\n", program, path.c_str(), png ? "write failed" : png.error().c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace ostrel::snapshot
