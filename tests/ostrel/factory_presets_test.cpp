// Ostrel's factory presets: each one reads back under the product's own version rule with
// its list entry's name and category, sets every parameter, and sounds different from Init
// when rendered through the engine.

#include "ostrel/factory_presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ostrel/engine.h"
#include "ostrel/params.h"
#include "model/preset_version.h"
#include "ostrel/plugin.h"

namespace ostrel {
namespace factory_presets_test {

using orvane::model::AppVersion;
using orvane::model::Preset;

constexpr float RATE = 48000.0f;
constexpr size_t FRAMES = 24000;

// Half a second of a decaying 110 Hz tone struck every 125 ms over quiet noise, left and
// right a little apart: loud and soft passages both, for presets that follow the level.
std::vector<float> source(size_t channel) {
  std::vector<float> out(FRAMES);
  uint32_t noise = 12345u + static_cast<uint32_t>(channel);
  for (size_t i = 0; i < FRAMES; ++i) {
    const float t = static_cast<float>(i) / RATE;
    const float since_hit = std::fmod(t, 0.125f);
    noise = noise * 1664525u + 1013904223u;
    const float n = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
    out[i] = 0.7f * std::exp(-since_hit * 30.0f) * std::sin(6.2831853f * (110.0f + 3.0f * channel) * t) + 0.02f * n;
  }
  return out;
}

// The source through the engine at `values`, both channels one after the other.
std::vector<float> render(const std::vector<float>& values) {
  OstrelEngine engine(RATE);
  for (uint32_t i = 0; i < values.size(); ++i) engine.set_param(i, values[i]);
  std::vector<float> left = source(0);
  std::vector<float> right = source(1);
  for (size_t from = 0; from < FRAMES; from += 256) {
    float* channels[] = {left.data() + from, right.data() + from};
    engine.process(channels, 2, static_cast<uint32_t>(std::min<size_t>(256, FRAMES - from)));
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

double rms(const std::vector<float>& a, const std::vector<float>* minus = nullptr) {
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = a[i] - (minus ? (*minus)[i] : 0.0f);
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(a.size()));
}

std::vector<float> defaults() {
  std::vector<float> out;
  for (const auto& param : PARAMS) out.push_back(param.default_value);
  return out;
}

TEST(FactoryPresets, ReadBackUnderTheProductsVersionRule) {
  const auto& ui = product().ui();
  const AppVersion app{std::string(ui.name), std::string(ui.version)};
  std::set<std::string> names;
  std::set<std::string> categories;
  for (const auto& factory : FACTORY_PRESETS) {
    SCOPED_TRACE(std::string(factory.name));
    const auto parsed = Preset::parse(factory.text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->name, factory.name);
    EXPECT_EQ(parsed->category, std::string(factory.category));
    const auto accepted = app.accepts(parsed->product, parsed->version);
    EXPECT_TRUE(accepted) << accepted.error();
    // Every parameter once, inside its range as written.
    ASSERT_EQ(parsed->values.size(), PARAMS.size());
    for (size_t i = 0; i < PARAMS.size(); ++i) {
      EXPECT_EQ(parsed->values[i].id, PARAMS[i].id);
      EXPECT_EQ(PARAMS[i].clamp(parsed->values[i].value), parsed->values[i].value) << PARAMS[i].name;
    }
    EXPECT_TRUE(names.insert(std::string(factory.name)).second) << "names are unique";
    categories.insert(std::string(factory.category));
  }
  EXPECT_GE(categories.size(), 3u);
  EXPECT_LE(categories.size(), 5u);
  EXPECT_EQ(ostrel::product().factory_presets().data(), FACTORY_PRESETS.data()) << "the plug-in offers them";
}

TEST(FactoryPresets, EachSoundsDifferentFromInit) {
  const std::vector<float> init = render(defaults());
  for (const auto& factory : FACTORY_PRESETS) {
    SCOPED_TRACE(std::string(factory.name));
    const auto parsed = Preset::parse(factory.text);
    ASSERT_TRUE(parsed);
    const std::vector<float> sound = render(parsed->values_for(PARAMS));
    // The difference is at least a tenth of Init's level: -20 dB, plainly audible.
    EXPECT_GT(rms(sound, &init), 0.1 * rms(init));
    EXPECT_GT(rms(sound), 0.01) << "not silent";
  }
}

}  // namespace factory_presets_test
}  // namespace ostrel
