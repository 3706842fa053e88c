// What a name in a script the embedded font lacks costs: drawing a Latin name from a warm
// glyph cache (the baseline), the same for a Hebrew name once its fallback font is open,
// and the first Hebrew name of a fresh cache, which asks fontconfig for the system's fonts
// and opens the one that covers it. The last happens once per editor thread.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/pixels.h"
#include "core/transform.h"
#include "text/fallback_fonts.h"
#include "text/font_data.h"
#include "text/text.h"

namespace {

using orvane::text::FallbackFonts;
using orvane::text::Text;

const std::shared_ptr<const orvane::text::Face>& jost() {
  static const auto face = std::make_shared<const orvane::text::Face>(orvane::text::JOST_MEDIUM, 0);
  return face;
}

float draw(Text& cache, orvane::core::Image& image, const char* name) {
  return cache.draw(image.pixels(), name, {jost(), {1, 1, 1, 1}, 11.0f}, orvane::core::Transform{}, 4, 14);
}

constexpr const char* LATIN = "Warm Pad";
constexpr const char* HEBREW = "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";

// Baseline.
void text_latin_warm(benchmark::State& state) {
  Text cache(std::make_unique<FallbackFonts>());
  orvane::core::Image image(200, 20);
  draw(cache, image, LATIN);
  for (auto _ : state) benchmark::DoNotOptimize(draw(cache, image, LATIN));
}
BENCHMARK(text_latin_warm)->Unit(benchmark::kMicrosecond);

void text_fallback_warm(benchmark::State& state) {
  Text cache(std::make_unique<FallbackFonts>());
  orvane::core::Image image(200, 20);
  draw(cache, image, HEBREW);
  for (auto _ : state) benchmark::DoNotOptimize(draw(cache, image, HEBREW));
}
BENCHMARK(text_fallback_warm)->Unit(benchmark::kMicrosecond);

void text_fallback_first_use(benchmark::State& state) {
  orvane::core::Image image(200, 20);
  for (auto _ : state) {
    Text cache(std::make_unique<FallbackFonts>());
    benchmark::DoNotOptimize(draw(cache, image, HEBREW));
  }
}
BENCHMARK(text_fallback_first_use)->Unit(benchmark::kMillisecond);

}  // namespace
