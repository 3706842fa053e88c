// The faceplate's pictures: the artwork drawn at build time, described as assets and skins.

#include <array>

#include "ostrel/artwork.h"
#include "ostrel/faceplate.h"

namespace ostrel::faceplate {
namespace {

using orvane::core::AssetVariant;

constexpr Asset embedded(const std::array<AssetVariant, 3>& variants, float side) {
  return Asset{Asset::Kind::Embedded, variants, {side, side}};
}

constexpr std::array<Asset, 7> KNOB_LAYERS{
    embedded(artwork::KNOB_POINTER, 64),  embedded(artwork::KNOB_BODY[0], 64), embedded(artwork::KNOB_BODY[1], 64),
    embedded(artwork::KNOB_BODY[2], 64), embedded(artwork::KNOB_BODY[3], 64), embedded(artwork::KNOB_BODY[4], 64),
    embedded(artwork::KNOB_BODY[5], 64)};
constexpr std::array<Asset, 2> BUTTON_LAYERS{embedded(artwork::BUTTON_OFF, 30), embedded(artwork::BUTTON_ON, 30)};
constexpr std::array<Asset, 2> TOGGLE2_LAYERS{embedded(artwork::SWITCH_DOWN, 46), embedded(artwork::SWITCH_UP, 46)};
constexpr std::array<Asset, 3> TOGGLE3_LAYERS{embedded(artwork::SWITCH_DOWN, 46), embedded(artwork::SWITCH_CENTRE, 46),
                                              embedded(artwork::SWITCH_UP, 46)};

}  // namespace

constexpr Asset FACEPLATE{Asset::Kind::Embedded, artwork::FACEPLATE, {1290.0f, 150.0f}};

namespace skins {

constexpr Skin KNOB{"knob", KNOB_LAYERS, 270.0f, 15.0f};
constexpr Skin BUTTON{"button", BUTTON_LAYERS, 270.0f, 0.0f};
constexpr Skin TOGGLE2{"toggle2", TOGGLE2_LAYERS, 270.0f, 0.0f};
constexpr Skin TOGGLE3{"toggle3", TOGGLE3_LAYERS, 270.0f, 0.0f};

}  // namespace skins

static_assert(FACEPLATE.size == LAYOUT.size, "the faceplate picture covers the whole layout");
static_assert([] {
  for (const Control& c : CONTROLS) {
    // Only the canvas has no skin. (Comparing a skin pointer with null is not a constant
    // expression in sanitizer builds, so the kind decides.)
    if (c.kind.tag != ControlKind::Tag::Canvas &&
        (c.skin->layers[0].size.w != c.rect.w || c.skin->layers[0].size.h != c.rect.h)) {
      return false;
    }
  }
  return true;
}(), "every skin matches the size of its control");

}  // namespace ostrel::faceplate
