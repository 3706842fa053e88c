#include "ostrel/artwork.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ostrel/faceplate.h"

namespace ostrel::artwork {
namespace artwork_test {

struct Decoded {
  spng_ihdr header{};
  std::vector<uint8_t> rgba;

  uint32_t width() const { return header.width; }
  uint32_t height() const { return header.height; }
  // Rows follow one another without padding, four bytes to a pixel. Nothing checks the range, so x
  // and y must lie inside the image.
  const uint8_t* pixel(uint32_t x, uint32_t y) const { return &rgba[(static_cast<size_t>(y) * width() + x) * 4]; }
  uint8_t alpha(uint32_t x, uint32_t y) const { return pixel(x, y)[3]; }
};

// Lets a unique_ptr own the C context, so each early return in decode() frees it.
struct SpngRelease {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// The PNG as a decoder sees it; an empty image when it does not decode.
Decoded decode(std::span<const uint8_t> png) {
  Decoded d;
  std::unique_ptr<spng_ctx, SpngRelease> ctx{spng_ctx_new(0)};
  size_t size = 0;
  // The order matters: the buffer must be set before the header can be read, and the size depends
  // on the header. The first failure ends the chain and the function returns an empty image.
  if (spng_set_png_buffer(ctx.get(), png.data(), png.size()) != 0 || spng_get_ihdr(ctx.get(), &d.header) != 0 ||
      spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) {
    return {};
  }
  d.rgba.resize(size);
  // A failed decode drops the buffer that was already sized, so an empty rgba is the one sign of
  // failure a caller has to test.
  if (spng_decode_image(ctx.get(), d.rgba.data(), size, SPNG_FMT_RGBA8, 0) != 0) return {};
  return d;
}

struct Picture {
  std::string name;
  // Points at the variant table itself, which lets a test recognise the faceplate by comparing
  // addresses instead of names.
  const std::array<AssetVariant, 3>* variants;
  float width;
  float height;
};

// Every picture the editor carries, with its logical size.
std::vector<Picture> pictures() {
  std::vector<Picture> all{{"faceplate", &FACEPLATE, 1290, 150},     {"knob pointer", &KNOB_POINTER, 64, 64},
                           {"button off", &BUTTON_OFF, 30, 30},      {"button on", &BUTTON_ON, 30, 30},
                           {"switch down", &SWITCH_DOWN, 46, 46},    {"switch centre", &SWITCH_CENTRE, 46, 46},
                           {"switch up", &SWITCH_UP, 46, 46}};
  for (size_t i = 0; i < KNOB_BODY.size(); ++i) {
    all.push_back({"knob body " + std::to_string(i + 1), &KNOB_BODY[i], 64, 64});
  }
  return all;
}

// A span over the embedded bytes is usable where the asset tables are built.
static_assert(FACEPLATE[0].bytes.size() > 8 && FACEPLATE[2].density == 2.0f);

TEST(Artwork, EveryPictureIsEightBitRgbaAtItsSizeForEachDensity) {
  const std::vector<Picture> all = pictures();
  // Seven pictures listed by name plus six knob bodies. A picture added to the list has to be
  // counted here too.
  ASSERT_EQ(all.size(), 13u);
  for (const Picture& p : all) {
    const float densities[] = {1.0f, 1.5f, 2.0f};
    for (size_t i = 0; i < 3; ++i) {
      const AssetVariant& v = (*p.variants)[i];
      SCOPED_TRACE(p.name + " at " + std::to_string(v.density));
      EXPECT_EQ(v.density, densities[i]);
      EXPECT_TRUE(v.key.empty());
      const Decoded d = decode(v.bytes);
      ASSERT_FALSE(d.rgba.empty()) << "does not decode";
      EXPECT_EQ(d.header.bit_depth, 8);
      EXPECT_EQ(d.header.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
      // The logical size times the density, rounded: a 46 unit switch at 1.5 is 69 pixels, and the
      // faceplate is 1935 x 225.
      EXPECT_EQ(d.width(), static_cast<uint32_t>(std::lround(p.width * v.density)));
      EXPECT_EQ(d.height(), static_cast<uint32_t>(std::lround(p.height * v.density)));
    }
  }
}

TEST(Artwork, FaceplateIsOpaqueAndSpritesStandOnATransparentGround) {
  for (const Picture& p : pictures()) {
    for (const AssetVariant& v : *p.variants) {
      SCOPED_TRACE(p.name + " at " + std::to_string(v.density));
      const Decoded d = decode(v.bytes);
      ASSERT_FALSE(d.rgba.empty());
      if (p.variants == &FACEPLATE) {
        uint32_t see_through = 0;
        // Starts at byte 3 and steps by 4, so it looks at alpha alone and counts each pixel that
        // is not fully opaque.
        for (size_t i = 3; i < d.rgba.size(); i += 4) see_through += d.rgba[i] != 255;
        EXPECT_EQ(see_through, 0u);
        continue;
      }
      const uint32_t w = d.width() - 1;
      const uint32_t h = d.height() - 1;
      // The four alphas are added as ints and cannot wrap, so the sum is 0 only when each corner
      // is fully transparent.
      EXPECT_EQ(d.alpha(0, 0) + d.alpha(w, 0) + d.alpha(0, h) + d.alpha(w, h), 0) << "corners must be clear";
      // Every sprite has something solid a little above its centre (the pointer starts there).
      EXPECT_EQ(d.alpha(d.width() / 2, d.height() * 3 / 8), 255);
    }
  }
}

TEST(Artwork, KnobSkinHasThePointerAndSixBodyFramesThatAllDiffer) {
  // One pointer picture and six bodies make the seven frames the skin must declare.
  EXPECT_EQ(1 + KNOB_BODY.size(), ostrel::faceplate::skins::KNOB.frames());
  for (size_t density = 0; density < 3; ++density) {
    SCOPED_TRACE(density);
    for (size_t a = 0; a < KNOB_BODY.size(); ++a) {
      for (size_t b = a + 1; b < KNOB_BODY.size(); ++b) {
        // Two pictures that both failed to decode would be equal and empty, so a decoding failure
        // cannot pass as a difference.
        EXPECT_NE(decode(KNOB_BODY[a][density].bytes).rgba, decode(KNOB_BODY[b][density].bytes).rgba)
            << "frames " << a + 1 << " and " << b + 1;
      }
    }
  }
}

TEST(Artwork, PointerIsAShortLineStraightUpFromTheCentre) {
  for (const AssetVariant& v : KNOB_POINTER) {
    SCOPED_TRACE(v.density);
    const Decoded d = decode(v.bytes);
    double mass = 0, sum_x = 0;
    // y grows downwards, so lowest is the largest row of the stroke and highest the smallest. Each
    // starts at the opposite end for the first stroke pixel to replace.
    uint32_t lowest = 0, highest = d.height();
    for (uint32_t y = 0; y < d.height(); ++y) {
      for (uint32_t x = 0; x < d.width(); ++x) {
        const uint8_t* px = d.pixel(x, y);
        if (px[3] < 128 || px[0] < 2 * px[1]) continue;  // only the solid red of the stroke
        mass += 1;
        // Adding a half measures from pixel centres. A stroke over columns 31 and 32 of 64 then
        // averages 32, exactly half the width.
        sum_x += x + 0.5;
        lowest = std::max(lowest, y);
        highest = std::min(highest, y);
      }
    }
    // Guards the division below: with no stroke pixels there is no mean to compare.
    ASSERT_GT(mass, 0);
    EXPECT_NEAR(sum_x / mass, d.width() / 2.0, 0.05 * v.density) << "leans to one side";
    // At 64 pixels the stroke has to stay within rows 9 to 31.
    EXPECT_LT(lowest, d.height() / 2) << "reaches below the centre";
    EXPECT_GT(highest, d.height() / 8) << "reaches the knob's rim";
  }
}

TEST(Artwork, DisplayWindowIsTheGroundTheEditorDrawsItsCurveOn) {
  const auto display = std::ranges::find(ostrel::faceplate::CONTROLS, "display", &orvane::core::Control::name);
  ASSERT_NE(display, ostrel::faceplate::CONTROLS.end());
  const auto& rect = display->rect;
  for (const AssetVariant& v : FACEPLATE) {
    SCOPED_TRACE(v.density);
    const Decoded d = decode(v.bytes);
    // One pixel beyond the rectangle all round: the glass continues past the area the editor fills.
    const auto x0 = static_cast<uint32_t>(std::floor(rect.x * v.density)) - 1;
    // The subtraction is unsigned, so the display rectangle must start at least one pixel inside
    // the picture or this would wrap.
    const auto y0 = static_cast<uint32_t>(std::floor(rect.y * v.density)) - 1;
    const auto x1 = static_cast<uint32_t>(std::ceil((rect.x + rect.w) * v.density)) + 1;
    const auto y1 = static_cast<uint32_t>(std::ceil((rect.y + rect.h) * v.density)) + 1;
    uint32_t off = 0;
    for (uint32_t y = y0; y < y1; ++y) {
      for (uint32_t x = x0; x < x1; ++x) {
        const uint8_t* px = d.pixel(x, y);
        // The match is exact. A ground off by one level in a single channel would show as an edge
        // where the editor's own fill meets the picture.
        off += !(px[0] == 169 && px[1] == 184 && px[2] == 114);
      }
    }
    EXPECT_EQ(off, 0u);
  }
}

TEST(Artwork, LampAndLeverPicturesDifferFromOneAnother) {
  // Each pair names two pictures that stand for different states of one control; if they were
  // equal, the user could not tell the states apart.
  struct Pair {
    const char* what;
    const std::array<AssetVariant, 3>* a;
    const std::array<AssetVariant, 3>* b;
  };
  const Pair pairs[] = {{"button off/on", &BUTTON_OFF, &BUTTON_ON},
                        {"switch down/centre", &SWITCH_DOWN, &SWITCH_CENTRE},
                        {"switch centre/up", &SWITCH_CENTRE, &SWITCH_UP},
                        {"switch down/up", &SWITCH_DOWN, &SWITCH_UP}};
  for (const Pair& p : pairs) {
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(p.what) + " density " + std::to_string(i));
      EXPECT_NE(decode((*p.a)[i].bytes).rgba, decode((*p.b)[i].bytes).rgba);
    }
  }
}

}  // namespace artwork_test
}  // namespace ostrel::artwork
