#include "text/face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "base/fatal.h"

namespace orvane::text {

namespace {

// FreeType's own names for its error codes: the library is built without error strings, so
// the table is made from its error list the way its header describes.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST }
struct FreeTypeError {
  int code;
  const char* message;
};
constexpr FreeTypeError FREETYPE_ERRORS[] =
#include FT_ERRORS_H
    ;

std::string freetype_message(FT_Error error) {
  for (const FreeTypeError& known : FREETYPE_ERRORS) {
    if (known.code == error) return known.message;
  }
  return fmt::format("FreeType error {}", error);
}

// Outlines are rendered unhinted, keeping the font's own proportions at every quarter-pixel
// size. The light auto-hinter would snap heights to the pixel grid differently at
// neighbouring sizes (at 11.25 px capitals are 8 rows, at 11.5 px 10), so text would change
// shape as the editor's scale moves; advances come from the design units either way.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_NO_HINTING;

// FreeType takes sizes in 26.6 points; at 72 dpi a point is a pixel.
constexpr FT_UInt DPI = 72;

}  // namespace

void Face::LibraryDeleter::operator()(FT_LibraryRec_* library) const { FT_Done_FreeType(library); }

void Face::FaceDeleter::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

Face::Face(std::span<const uint8_t> font, uint32_t id) : id_(id) {
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library)) {
    base::fatal(fmt::format("FreeType won't start for embedded font {}: {}", id, freetype_message(error)));
  }
  library_.reset(library);

  FT_Face face = nullptr;
  if (const FT_Error error =
          FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face)) {
    base::fatal(fmt::format("embedded font {} won't parse: {}", id, freetype_message(error)));
  }
  face_.reset(face);

  if (auto kerning = load_kerning(); !kerning) {
    base::fatal(fmt::format("embedded font {} won't parse: {}", id, kerning.error()));
  }
}

std::expected<std::unique_ptr<Face>, std::string> Face::open(const std::string& path, int index, uint32_t id) {
  std::unique_ptr<Face> face(new Face());
  face->id_ = id;
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library)) return std::unexpected(freetype_message(error));
  face->library_.reset(library);
  FT_Face opened = nullptr;
  if (const FT_Error error = FT_New_Face(library, path.c_str(), index, &opened)) {
    return std::unexpected(fmt::format("{}: {}", path, freetype_message(error)));
  }
  face->face_.reset(opened);
  // Glyphs are rendered at any quarter-pixel size, which a bitmap-only font cannot do.
  if (!FT_IS_SCALABLE(opened)) return std::unexpected(fmt::format("{}: not an outline font", path));
  // A face that draws a few missing characters does well enough without kerning.
  if (!face->load_kerning()) face->kerning_ = GposKerning{};
  return face;
}

std::expected<void, std::string> Face::load_kerning() {
  // FreeType reads only the legacy 'kern' table; the pairs of a GPOS table are read here.
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face_.get(), TTAG_GPOS, 0, nullptr, &length) != 0) return {};
  std::vector<uint8_t> gpos(length);
  FT_Load_Sfnt_Table(face_.get(), TTAG_GPOS, 0, gpos.data(), &length);
  auto kerning = GposKerning::parse(gpos);
  if (!kerning) return std::unexpected(std::move(kerning.error()));
  kerning_ = std::move(*kerning);
  return {};
}

LineMetrics Face::line_metrics(float pixel_size) const {
  if (face_->ascender == 0 && face_->descender == 0) return {0.8f * pixel_size, -0.2f * pixel_size};
  const float per_unit = pixel_size / static_cast<float>(face_->units_per_EM);
  return {static_cast<float>(face_->ascender) * per_unit, static_cast<float>(face_->descender) * per_unit};
}

uint32_t Face::glyph_index(char32_t character) const { return FT_Get_Char_Index(face_.get(), character); }

float Face::kerning(uint32_t left, uint32_t right, float pixel_size) const {
  return static_cast<float>(kerning_.pair(left, right)) * pixel_size / static_cast<float>(face_->units_per_EM);
}

// Rendering changes the FreeType face's current size and glyph slot. That state is scratch
// for this call alone, so rasterising counts as reading the face.
Glyph Face::rasterize(uint32_t index, float pixel_size) const {
  FT_Face face = face_.get();
  Glyph glyph;
  glyph.index = index;

  // Step 1: the advance from the design units, so it is exactly proportional to the size
  // whatever FreeType rounds while rendering.
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) == 0) {
    glyph.advance = static_cast<float>(advance) * pixel_size / static_cast<float>(face->units_per_EM);
  }

  // Step 2: the coverage. A size that rounds to nothing has no pixels; FreeType would read
  // a zero size as one point instead.
  const auto size = static_cast<FT_F26Dot6>(std::lround(static_cast<double>(pixel_size) * 64.0));
  if (size <= 0) return glyph;
  if (FT_Set_Char_Size(face, 0, size, DPI, DPI) != 0 || FT_Load_Glyph(face, index, LOAD_FLAGS) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    // Only sizes past FreeType's limits fail; such a glyph advances but shows nothing.
    return glyph;
  }

  // Step 3: copy the rows top to bottom. A negative pitch means FreeType stored them
  // bottom-up from the buffer's start.
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.xmin = slot->bitmap_left;
  glyph.ymin = slot->bitmap_top - static_cast<int32_t>(bitmap.rows);
  glyph.width = bitmap.width;
  glyph.height = bitmap.rows;
  glyph.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
  const uint8_t* top = bitmap.buffer;
  if (bitmap.pitch < 0 && bitmap.rows > 0) top -= static_cast<ptrdiff_t>(bitmap.pitch) * (bitmap.rows - 1);
  for (uint32_t row = 0; row < bitmap.rows; ++row) {
    std::memcpy(glyph.coverage.data() + static_cast<size_t>(row) * bitmap.width,
                top + static_cast<ptrdiff_t>(row) * bitmap.pitch, bitmap.width);
  }
  return glyph;
}

}  // namespace orvane::text
