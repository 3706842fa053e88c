#include "core/widgets/scope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/widget_render.h"

namespace orvane::core {
namespace {

// Middle at y = 50, and with a line width of 1 a full-scale sample lands 19 below or above it.
constexpr Rect SCOPE_RECT{10, 30, 100, 40};
constexpr float SCALES[] = {1.0f, 2.0f};

// The rows of the buffer column at logical x that the trace covers.
std::vector<float> covered_at(const Rendered& r, float x) {
  std::vector<float> ys;
  for (float y = SCOPE_RECT.y; y < SCOPE_RECT.y + SCOPE_RECT.h; y += 0.5f / r.scale) {
    if (alpha_of(r.at({x, y})) > 128) ys.push_back(y);
  }
  return ys;
}

bool blank(const Rendered& r) {
  for (uint32_t y = 0; y < r.image.height(); ++y) {
    for (uint32_t x = 0; x < r.image.width(); ++x) {
      if (r.image.at(x, y) != 0) return false;
    }
  }
  return true;
}

TEST(Scope, DrawsEachSampleAtItsHeightClampedToTheRange) {
  Scope scope;
  // 101 samples one logical unit apart: a ramp from −2 to 2, beyond the range at both ends.
  scope.samples->resize(101);
  for (size_t j = 0; j < 101; ++j) (*scope.samples)[j] = -2.0f + 4.0f * static_cast<float>(j) / 100.0f;
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render(scope, SCOPE_RECT, scale, {});
    struct Row {
      float x;
      float y;
    };
    // Samples below −1 sit at the bottom, those above 1 at the top; in between, value
    // v = −2 + 4 j / 100 is drawn at 50 − 19 v.
    const Row rows[] = {{15, 69}, {40, 65.2f}, {50, 57.6f}, {60, 50}, {70, 42.4f}, {85, 31}, {105, 31}};
    for (const Row& row : rows) {
      SCOPED_TRACE(row.x);
      const std::vector<float> ys = covered_at(r, row.x);
      ASSERT_FALSE(ys.empty());
      EXPECT_NEAR((ys.front() + ys.back()) / 2.0f, row.y, 0.75f);
      EXPECT_LE(ys.back() - ys.front(), 1.5f) << "a line about one unit thick";
      EXPECT_TRUE(near(r.at({row.x, row.y}), word_of(scope.style.trace), 80));
    }
  }
}

TEST(Scope, WithoutSamplesDrawsTheMiddleLineOnWholeRowsAndWithOneDrawsNothing) {
  Scope scope;
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    scope.samples->clear();
    const Rendered flat = render(scope, SCOPE_RECT, scale, {});
    for (float x : {10.5f, 60.0f, 109.5f}) {
      SCOPED_TRACE(x);
      // The middle (y = 50) is a pixel edge: a one-pixel line there would smear over two
      // half-lit rows, so it moves to cover one whole row.
      int lit = 0;
      for (uint32_t py = 0; py < flat.image.height(); ++py) {
        const uint32_t word = flat.at({x, flat.centre_of(0, py).y});
        if (word == 0) continue;
        ++lit;
        EXPECT_TRUE(near(word, word_of(scope.style.trace), 1)) << "row " << py;
        EXPECT_NEAR(flat.centre_of(0, py).y, 50.0f, 0.75f);
      }
      EXPECT_EQ(lit, static_cast<int>(scale));
    }
    scope.samples->assign(1, 0.5f);
    EXPECT_TRUE(blank(render(scope, SCOPE_RECT, scale, {})));
  }
}

TEST(Scope, StrokesTheBaselineOverTheTrace) {
  Scope scope;
  scope.style.baseline = ScopeStyle::Baseline{Rgba::of(90, 200, 255), 2.0f};
  scope.samples->assign(64, 0.0f);
  for (float scale : SCALES) {
    SCOPED_TRACE(scale);
    const Rendered r = render(scope, SCOPE_RECT, scale, {});
    EXPECT_TRUE(near(r.at({60.0f, 50.0f}), word_of(scope.style.baseline->colour), 2));
    // Flat caps: the baseline stops at the rectangle's ends.
    EXPECT_FALSE(near(r.at({SCOPE_RECT.x - 0.25f, 50.0f}), word_of(scope.style.baseline->colour), 40));
  }
}

TEST(Scope, ANegativeRangeStopsTheProgram) {
  Scope scope;
  scope.style.range = -1.0f;
  EXPECT_DEATH(render(scope, SCOPE_RECT, 1.0f, {}), "^min > max, or either was NaN. min = 1, max = -1\n$");
}

// The trace painted by pixel columns covers what the stroked line covers: nowhere nearly
// empty where the stroke is solid (the two anti-alias a cap's edge a little differently),
// solid only next to the stroke's ink, about as much ink in all. A skew too small to move
// a pixel makes the scope stroke the line instead.
TEST(Scope, ColumnsCoverWhatTheStrokedLineCovers) {
  const auto signal = [](size_t count, auto value) {
    std::vector<float> samples(count);
    for (size_t j = 0; j < count; ++j) samples[j] = value(static_cast<float>(j));
    return samples;
  };
  struct Row {
    const char* name;
    std::vector<float> samples;
    float line_width;
  } rows[] = {
      {"ramp past the range", signal(101, [](float j) { return -2.0f + 4.0f * j / 100.0f; }), 1.0f},
      {"a few cycles of a sine, sparse", signal(30, [](float j) { return 0.8f * std::sin(0.6f * j); }), 1.0f},
      {"a tone, 1,024 samples", signal(1024, [](float j) { return 0.7f * std::sin(0.0577f * j); }), 1.0f},
      {"a bright tone, several rises a column",
       signal(1024, [](float j) { return 0.7f * std::sin(0.0577f * j) + 0.2f * std::sin(1.9f * j); }), 1.0f},
      {"a wide line", signal(64, [](float j) { return 0.5f * std::sin(0.2f * j); }), 3.0f},
  };
  for (const Row& row : rows) {
    for (float scale : SCALES) {
      SCOPED_TRACE(testing::Message() << row.name << " at scale " << scale);
      Scope scope;
      scope.style.line_width = row.line_width;
      *scope.samples = row.samples;
      const Rendered columns = render(scope, SCOPE_RECT, scale, {});
      const Rendered stroked = render_with(SCOPE_RECT, scale, [&](const Pixels& target, Transform transform) {
        transform.kx = 1e-9f;
        scope.draw(target, SCOPE_RECT, transform, {});
      });
      const Image& a = columns.image;
      const Image& b = stroked.image;
      const auto alpha = [](const Image& image, int64_t x, int64_t y) -> uint32_t {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
        return alpha_of(image.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
      };
      size_t thin = 0;
      size_t stray = 0;
      double ink_a = 0.0;
      double ink_b = 0.0;
      for (uint32_t y = 0; y < a.height(); ++y) {
        for (uint32_t x = 0; x < a.width(); ++x) {
          ink_a += alpha(a, x, y);
          ink_b += alpha(b, x, y);
          if (alpha(b, x, y) >= 224 && alpha(a, x, y) < 64) ++thin;
          if (alpha(a, x, y) >= 224) {
            uint32_t nearby = 0;
            for (int dy = -1; dy <= 1; ++dy) {
              for (int dx = -1; dx <= 1; ++dx) nearby = std::max(nearby, alpha(b, int64_t{x} + dx, int64_t{y} + dy));
            }
            stray += nearby == 0 ? 1 : 0;
          }
        }
      }
      EXPECT_EQ(thin, 0u) << "solid in the stroke, nearly empty in the columns";
      EXPECT_EQ(stray, 0u) << "solid in the columns, far from the stroke";
      ASSERT_GT(ink_b, 0.0);
      EXPECT_NEAR(ink_a / ink_b, 1.0, 0.25);
    }
  }
}

}  // namespace
}  // namespace orvane::core
