#include "gallery/faceplate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/canvas.h"
#include "core/colour.h"
#include "core/skin.h"
#include "editor/ui/lettering.h"
#include "gallery/layout.h"

namespace gallery {

using orvane::core::Rgba;

namespace {

// The same grey the framework fills page images with, so the page region is seamless.
constexpr Rgba BACKGROUND = Rgba::of(32, 32, 36);
constexpr Rgba CAPTION = Rgba::of(200, 200, 206);
constexpr Rgba OUTLINE = Rgba::of(110, 110, 118);

// A page without a picture: the framework fills it with the background.
constexpr orvane::core::Asset BLANK_PAGE{orvane::core::Asset::Kind::Embedded, {}, LAYOUT.size};
// Both pages share the one blank asset.
constexpr const orvane::core::Asset* PAGE_IMAGES[] = {&BLANK_PAGE, &BLANK_PAGE};

// Text the faceplate prints for a control: centred under it, centred inside it (buttons),
// right of it (radios), above it from its left edge (the dropdown) or centred above it
// (the tabs, whose widget fills them).
enum class Place : uint8_t { Under, Inside, Right, Above, Over };
struct Caption {
  Slot slot;
  std::string_view text;
  Place place;
};
constexpr Caption CAPTIONS[] = {
    {Slot::Previous, "<", Place::Inside},      {Slot::Next, ">", Place::Inside},
    {Slot::Init, "Init", Place::Inside},       {Slot::Randomise, "Random", Place::Inside},
    {Slot::Save, "Save", Place::Inside},       {Slot::SaveAs, "Save As", Place::Inside},
    {Slot::Panel, "Panel", Place::Inside},     {Slot::TabTrim, "Trim", Place::Over},
    {Slot::TabWidth, "Width", Place::Over}, {Slot::Gain, "Gain", Place::Under},
    {Slot::Mode, "Mode", Place::Under},        {Slot::Sine, "Sine", Place::Right},
    {Slot::Triangle, "Triangle", Place::Right}, {Slot::Square, "Square", Place::Right},
    {Slot::Saw, "Saw", Place::Right},          {Slot::Bypass, "Bypass", Place::Under},
    {Slot::Mute, "Mute", Place::Under},        {Slot::Colour, "Colour", Place::Above},
    {Slot::Meter, "Meter", Place::Under},      {Slot::Scope, "Scope", Place::Under},
    {Slot::Match, "Match", Place::Inside},
};
// Controls whose widget draws nothing at rest get a printed box.
constexpr Slot BOXED[] = {Slot::Previous, Slot::Next, Slot::Init,  Slot::Randomise,
                          Slot::Save,     Slot::SaveAs, Slot::Panel, Slot::Match};

constexpr float TEXT_SIZE = orvane::editor::TEXT_SIZE;

void paint(const orvane::core::Pixels& target, const orvane::core::Transform& transform) {
  const orvane::editor::Lettering lettering = orvane::editor::Lettering::shared();
  const float pixel = 1.0f / transform.sx;
  {
    orvane::core::Canvas canvas(target, transform);
    canvas.rect({0, 0, LAYOUT.size.w, LAYOUT.size.h});
    canvas.fill(BACKGROUND);
    for (const Slot slot : BOXED) {
      const Rect r = CONTROLS[id(slot)].rect;
      canvas.rounded_rect({r.x + pixel / 2, r.y + pixel / 2, r.w - pixel, r.h - pixel}, 3.0f);
      canvas.stroke(OUTLINE, pixel, orvane::core::Cap::Butt);
    }
  }
  const orvane::text::LineMetrics m = lettering.metrics(TEXT_SIZE);
  const float middle = (m.ascent + m.descent) / 2.0f;
  for (const Caption& caption : CAPTIONS) {
    const Rect r = CONTROLS[id(caption.slot)].rect;
    const float width = lettering.width(caption.text, TEXT_SIZE, transform.sx);
    float x = r.x + r.w / 2.0f - width / 2.0f;
    float y = r.y + r.h + 14.0f;
    switch (caption.place) {
      case Place::Under: break;
      case Place::Inside: y = r.y + r.h / 2.0f + middle; break;
      case Place::Right: x = r.x + r.w + 8.0f, y = r.y + r.h / 2.0f + middle; break;
      case Place::Above: x = r.x, y = r.y - 6.0f; break;
      case Place::Over: y = r.y - 6.0f; break;
    }
    lettering.draw(target, caption.text, CAPTION, TEXT_SIZE, transform, x, y, std::nullopt);
  }
}

class Faceplate final : public orvane::core::RasterSource {
 public:
  orvane::core::Size size() const override { return LAYOUT.size; }
  const orvane::core::Image& faceplate(float scale) override {
    // The width test forces the first paint, when no image exists yet.
    if (scale != scale_ || image_.width() == 0) {
      // Rounds to whole pixels and never below one: 301 units at scale 1.5 are 451.5 and become
      // 452.
      const auto pixels = [&](float logical) { return static_cast<uint32_t>(std::max(std::lround(logical * scale), 1L)); };
      image_.resize(pixels(LAYOUT.size.w), pixels(LAYOUT.size.h));
      paint(image_.pixels(), orvane::core::Transform::scale_then_translate(scale, 0, 0));
      // Recorded only once the painting is done, so the stored scale describes the finished image.
      scale_ = scale;
    }
    // The reference leads to the one cached image, which a later call with another scale resizes
    // and paints over.
    return image_;
  }

 private:
  orvane::core::Image image_;
  float scale_ = 0.0f;
};

}  // namespace

const std::array<orvane::core::PageGroup, 1> PAGE_GROUPS{{{PAGES, PAGE_IMAGES, PAGE_REGION}}};

std::unique_ptr<orvane::core::RasterSource> faceplate_raster() { return std::make_unique<Faceplate>(); }

}  // namespace gallery
