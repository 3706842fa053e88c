#include "artwork/typeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <memory>

namespace ostrel::art {
namespace {

// The FreeType library and the one face opened in it. Cairo may keep the face alive after
// the last context is gone (it caches scaled fonts), so Cairo owns this pair and releases
// it through the font face's user data when it drops its last reference.
struct FreeTypeFont {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  FreeTypeFont() = default;
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;
  ~FreeTypeFont() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

const cairo_user_data_key_t FONT_OWNER{};

std::string freetype_error(FT_Error error) {
  const char* text = FT_Error_String(error);
  return text != nullptr ? text : "FreeType error " + std::to_string(error);
}

FT_Face freetype_face(cairo_font_face_t* face) {
  return static_cast<FreeTypeFont*>(cairo_font_face_get_user_data(face, &FONT_OWNER))->face;
}

}  // namespace

std::expected<Typeface, std::string> Typeface::load(const std::string& ttf) {
  auto font = std::make_unique<FreeTypeFont>();
  if (FT_Error e = FT_Init_FreeType(&font->library)) {
    return std::unexpected("cannot start FreeType: " + freetype_error(e));
  }
  if (FT_Error e = FT_New_Face(font->library, ttf.c_str(), 0, &font->face)) {
    return std::unexpected("cannot open the font " + ttf + ": " + freetype_error(e));
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(font->face, FT_SFNT_OS2));
  if (os2 == nullptr || os2->version < 2 || os2->sCapHeight <= 0) {
    return std::unexpected("the font " + ttf + " does not state its cap height");
  }
  const double cap_height = static_cast<double>(os2->sCapHeight) / font->face->units_per_EM;

  FontFace face{cairo_ft_font_face_create_for_ft_face(font->face, 0)};
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) {
    return std::unexpected("Cairo cannot use the font " + ttf);
  }
  auto release = [](void* owner) { delete static_cast<FreeTypeFont*>(owner); };
  if (cairo_font_face_set_user_data(face.get(), &FONT_OWNER, font.get(), release) != CAIRO_STATUS_SUCCESS) {
    return std::unexpected("out of memory while loading " + ttf);
  }
  font.release();  // Cairo's from here on.
  return Typeface(std::move(face), cap_height);
}

unsigned long Typeface::glyph(char32_t c) const { return FT_Get_Char_Index(freetype_face(face_.get()), c); }

}  // namespace ostrel::art
