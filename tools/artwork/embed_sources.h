#pragma once
// The two sources that compile the pictures into the plug-in: an assembly file that lays
// each PNG down with .incbin under a hidden symbol, and a header that declares those
// symbols with their exact sizes, so the product's asset tables over them are constant
// expressions.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::art {

/// One PNG file on disk.
struct WrittenImage {
  std::string symbol;
  std::filesystem::path file;
  size_t bytes;
  double density;
};

/// A catalogue entry as written: per frame, one image per density.
struct WrittenArtwork {
  std::string_view stem;
  std::string_view constant;
  /// True for a run of frames, which the header offers as an array of tables.
  bool framed;
  std::vector<std::vector<WrittenImage>> frames;
};

/// "knob_body3@1.5x.png" for the stem "knob_body3" at density 1.5.
std::string image_file_name(std::string_view stem, double density);
/// "ostrel_art_knob_body3_1_5x" for the same.
std::string image_symbol(std::string_view stem, double density);

/// The assembly source embedding every image.
std::string assembly_source(std::span<const WrittenArtwork> artworks);
/// The header declaring the images and their asset-variant tables.
std::string header_source(std::span<const WrittenArtwork> artworks);

}  // namespace ostrel::art
