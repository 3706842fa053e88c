#pragma once
// The system's fonts for the characters the embedded font lacks (Hebrew, emoji, CJK...),
// found through fontconfig by what they cover. Nothing is asked of fontconfig until the
// first such character, so text the embedded font covers never touches the system's
// fonts and looks the same everywhere. At most `MAX_FACES` fonts are ever opened.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "text/face.h"

namespace orvane::text {

/// Fonts a glyph cache falls back on; one per cache, used on its thread only.
class FallbackFonts {
 public:
  /// The most system fonts one cache opens.
  static constexpr size_t MAX_FACES = 8;
  /// Face ids of fallback fonts start here, clear of the ids callers give their faces.
  static constexpr uint32_t FIRST_ID = 0x8000'0000u;

  /// Where a character is drawn from.
  struct Found {
    const Face* face = nullptr;
    uint32_t index = 0;
  };

  FallbackFonts();
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  /// The system font and glyph that draw `character`; when no font has it, the system's
  /// first font's missing-glyph box, so the character still shows; nothing when the
  /// system has no usable font at all.
  std::optional<Found> find(char32_t character);

  /// How many system fonts are open.
  size_t faces_open() const;

 private:
  struct Catalogue;
  // Opens candidate `i` of the catalogue, once; null when it cannot be opened or the
  // budget of faces is spent.
  const Face* face_of(size_t i);

  std::unique_ptr<Catalogue> catalogue_;
  bool searched_ = false;
  std::unordered_map<size_t, std::unique_ptr<Face>> faces_;
  std::unordered_map<char32_t, std::optional<Found>> found_;
};

}  // namespace orvane::text
