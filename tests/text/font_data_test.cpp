// The typeface compiled into the program is a complete, readable Jost Medium.

#include "text/font_data.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

namespace font_data_test {

TEST(FontData, JostMediumIsEmbeddedWhole) {
  const auto font = orvane::text::JOST_MEDIUM;
  ASSERT_GT(font.size(), 10000u);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  // FreeType reads the bytes in place without copying them, so they must outlive the face.
  ASSERT_EQ(FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face), 0);
  EXPECT_STREQ(face->family_name, "Jost");
  EXPECT_STREQ(face->style_name, "Medium");
  // The expected advances and kerning in the face tests divide by this 1000, so another em size
  // would upset them.
  EXPECT_EQ(face->units_per_EM, 1000);
  EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace font_data_test
