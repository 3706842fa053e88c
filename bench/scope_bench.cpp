// What one changed tick of a scope costs to draw: a window of 1,024 samples in the gallery's
// 92 x 110 control and in the wide 1150 x 126 one of the live benchmark, at zoom 1 and 2,
// against the floor of copying the control's pixels.
// The tone puts about 9 cycles in the window; the bright one adds a partial well above the
// column rate, so most pixel columns hold a whole rise and fall.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/widgets/scope.h"

namespace {

using orvane::core::Image;
using orvane::core::Rect;
using orvane::core::Scope;
using orvane::core::Transform;

constexpr Rect SCOPES[] = {{656, 56, 92, 110}, {60, 12, 1150, 126}};
constexpr size_t WINDOW = 1024;

std::vector<float> window(bool bright, size_t offset) {
  std::vector<float> samples(WINDOW);
  for (size_t j = 0; j < WINDOW; ++j) {
    const auto n = static_cast<float>(j + offset);
    samples[j] = 0.7f * std::sin(0.0577f * n) + (bright ? 0.2f * std::sin(1.9f * n) : 0.0f);
  }
  return samples;
}

// The control's pixels at `zoom`, with the transform that puts it at their origin.
struct Target {
  Target(const Rect& rect, float zoom)
      : image(static_cast<uint32_t>(std::ceil(rect.w * zoom)) + 2, static_cast<uint32_t>(std::ceil(rect.h * zoom)) + 2),
        transform(Transform::scale_then_translate(zoom, 1.0f - std::floor(rect.x * zoom),
                                                  1.0f - std::floor(rect.y * zoom))) {}
  Image image;
  Transform transform;
};

// A new window on every tick, as the live view hands it over.
void scope_tick(benchmark::State& state) {
  const auto zoom = static_cast<float>(state.range(0));
  const bool bright = state.range(1) != 0;
  const Rect& rect = SCOPES[state.range(2)];
  std::vector<std::vector<float>> windows;
  for (size_t w = 0; w < 8; ++w) windows.push_back(window(bright, w * 768));
  Scope scope;
  Target target(rect, zoom);
  size_t tick = 0;
  for (auto _ : state) {
    *scope.samples = windows[tick++ % windows.size()];
    std::ranges::fill(target.image.words(), orvane::core::argb(255, 20, 18, 19));
    scope.draw(target.image.pixels(), rect, target.transform, {});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(scope_tick)
    ->ArgsProduct({{1, 2}, {0, 1}, {0, 1}})
    ->ArgNames({"zoom", "bright", "wide"})
    ->Unit(benchmark::kMicrosecond);

// Baseline: the same pixels copied in, nothing drawn.
void scope_floor(benchmark::State& state) {
  const auto zoom = static_cast<float>(state.range(0));
  Target target(SCOPES[state.range(1)], zoom);
  const Image source(target.image.width(), target.image.height());
  for (auto _ : state) {
    std::ranges::copy(source.words(), target.image.words().begin());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(scope_floor)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"zoom", "wide"})->Unit(benchmark::kMicrosecond);

}  // namespace
