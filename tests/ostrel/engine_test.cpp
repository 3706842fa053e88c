#include "ostrel/engine.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "marl/crush_reference.h"
#include "ostrel/params.h"

namespace ostrel {
namespace engine_test {

using marl::dsp::CONTROL_BLOCK;
using marl::dsp::DetectMode;
using marl::dsp::StereoMode;

constexpr float RATE = 48000.0f;
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

struct Stereo {
  std::vector<float> left, right;

  // The seed has a default, so two signals of the same length are identical unless a test asks
  // otherwise. Comparing two engines relies on that.
  explicit Stereo(size_t n, uint32_t seed = 1) : left(n), right(n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-0.9f, 0.9f);
    for (size_t i = 0; i < n; ++i) {
      left[i] = u(rng);
      right[i] = u(rng);
    }
  }
  // Processes frames [from, from + n) in one call.
  void process(OstrelEngine& e, size_t from, size_t n) {
    float* channels[] = {left.data() + from, right.data() + from};
    e.process(channels, 2, static_cast<uint32_t>(n));
  }
  bool operator==(const Stereo& o) const {
    const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
      for (size_t i = 0; i < a.size(); ++i) {
        // Compares bit patterns, which is stricter than ==: 0 and -0 differ, while a NaN equals
        // itself.
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
      }
      return a.size() == b.size();
    };
    return same(left, o.left) && same(right, o.right);
  }
};

TEST(OstrelEngine, DefaultsCrushWithTheInitialQuantiser) {
  OstrelEngine e(RATE);
  Stereo signal(64);
  const Stereo dry = signal;
  signal.process(e, 0, 64);
  const marl::dsp::Chain& c = e.chain();
  // The default depth of 4 bits gives 2^4 - 1 = 15 levels, and a whole number of bits leaves no
  // fraction.
  EXPECT_EQ(c.prepared.levels_lo, 15.0f);
  EXPECT_EQ(c.prepared.frac, 0.0f);
  EXPECT_EQ(c.prepared.gamma, 1.0f);
  EXPECT_EQ(c.prepared.hardness, 1.0f);
  EXPECT_FALSE(c.prepared.symmetric);
  EXPECT_EQ(c.stereo, StereoMode::Linked);
  EXPECT_EQ(c.detect, DetectMode::Range);
  EXPECT_FALSE(c.auto_gain);
  // A default Prepared must already describe the default settings. The loop then asks for exact
  // equality with its crush(), at a drive of 1 and with the output fully wet.
  const marl::dsp::Prepared initial;
  for (size_t i = 0; i < 64; ++i) {
    ASSERT_EQ(signal.left[i], initial.crush(dry.left[i], 1.0f));
    ASSERT_EQ(signal.right[i], initial.crush(dry.right[i], 1.0f));
  }
}

TEST(OstrelEngine, MapsEveryParameter) {
  struct Row {
    const char* name;
    uint32_t index;
    float value;
    bool (*holds)(const marl::dsp::Chain&);
  };
  const Row rows[] = {
      {"gain 20 dB is a drive of 10", index(Param::Gain), 20.0f, [](const auto& c) { return std::fabs(c.gain.target - 10.0f) < 1e-5f; }},
      {"gain 0 dB", index(Param::Gain), 0.0f, [](const auto& c) { return c.gain.target == 1.0f; }},
      {"auto gain on", index(Param::AutoGain), 1.0f, [](const auto& c) { return c.auto_gain; }},
      {"gamma knob", index(Param::Gamma), -0.5f, [](const auto& c) { return c.gamma_knob.target == -0.5f; }},
      {"bit depth", index(Param::BitDepth), 4.5f, [](const auto& c) { return c.bits.target == 4.5f; }},
      {"smoothing 50 % is 0.5", index(Param::Smoothing), 50.0f, [](const auto& c) { return c.smoothing.target == 0.5f; }},
      {"symmetric", index(Param::CrushMode), 1.0f, [](const auto& c) { return c.symmetric; }},
      {"mix 25 %", index(Param::Mix), 25.0f, [](const auto& c) { return c.mix.target == 0.25f; }},
      {"decay in seconds", index(Param::Decay), 500.0f, [](const auto& c) { return c.decay == 0.5f; }},
      {"peak detection", index(Param::Detect), 0.0f, [](const auto& c) { return c.detect == DetectMode::Peak; }},
      {"range detection", index(Param::Detect), 1.0f, [](const auto& c) { return c.detect == DetectMode::Range; }},
      {"stereo 1.4 is Separate", index(Param::Stereo), 1.4f, [](const auto& c) { return c.stereo == StereoMode::Separate; }},
      {"stereo 1.6 is Linked", index(Param::Stereo), 1.6f, [](const auto& c) { return c.stereo == StereoMode::Linked; }},
      {"stereo -0.4 is Mono", index(Param::Stereo), -0.4f, [](const auto& c) { return c.stereo == StereoMode::Mono; }},
      {"stereo 0.5 rounds away from zero", index(Param::Stereo), 0.5f, [](const auto& c) { return c.stereo == StereoMode::Separate; }},
      {"stereo NaN is Mono", index(Param::Stereo), NAN_F, [](const auto& c) { return c.stereo == StereoMode::Mono; }},
      {"stereo huge saturates to Linked", index(Param::Stereo), -1e30f, [](const auto& c) { return c.stereo == StereoMode::Linked; }},
      // A NaN would stay in a smoothed control for good; the setting is kept instead.
      {"gain NaN is ignored", index(Param::Gain), NAN_F, [](const auto& c) { return c.gain.target == 1.0f; }},
      {"bits NaN is ignored", index(Param::BitDepth), NAN_F, [](const auto& c) { return c.bits.target == 4.0f; }},
      {"decay NaN is ignored", index(Param::Decay), NAN_F, [](const auto& c) { return c.decay == 0.115f; }},
      {"auto gain NaN is off", index(Param::AutoGain), NAN_F, [](const auto& c) { return !c.auto_gain; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    OstrelEngine e(RATE);
    e.set_param(r.index, r.value);
    EXPECT_TRUE(r.holds(e.chain()));
  }
}

TEST(OstrelEngine, UnknownIndicesChangeNothing) {
  OstrelEngine touched(RATE);
  OstrelEngine untouched(RATE);
  // The parameters are numbered 0 to 9, so 10 is the first index past the end.
  for (uint32_t index : {10u, 11u, 0xFFFFFFFFu}) touched.set_param(index, 0.7f);
  // Both signals come from the same seed, so a difference afterwards can only come from the
  // engines.
  Stereo a(200);
  Stereo b(200);
  a.process(touched, 0, 200);
  b.process(untouched, 0, 200);
  EXPECT_TRUE(a == b);
}

TEST(OstrelEngine, ControlGridRunsAcrossHostBlocks) {
  // A 100-frame block after reset ticks at frames 0, 32, 64 and 96 and leaves the grid at
  // position 4; a change made then takes effect at the grid point 28 frames later.
  OstrelEngine e(RATE);
  e.reset();
  Stereo signal(200);
  signal.process(e, 0, 100);
  EXPECT_EQ(e.counter(), 4u);
  e.set_param(index(Param::BitDepth), 8.0f);
  signal.process(e, 100, 28);
  EXPECT_EQ(e.counter(), 32u);
  EXPECT_EQ(e.chain().prepared.frac, 0.0f);
  signal.process(e, 128, 1);
  EXPECT_GT(e.chain().prepared.frac, 0.0f);
  EXPECT_EQ(e.counter(), 1u);
}

TEST(OstrelEngine, OutputDoesNotDependOnTheHostBlockSize) {
  // The same parameter changes at the same frames, delivered with different block sizes.
  const auto render = [](std::initializer_list<size_t> sizes) {
    OstrelEngine e(RATE);
    e.set_param(index(Param::AutoGain), 1.0f);
    e.set_param(index(Param::BitDepth), 3.3f);
    Stereo s(1200);
    size_t at = 0;
    for (size_t i = 0; at < s.left.size(); ++i) {
      size_t n = std::min(*(sizes.begin() + i % sizes.size()), s.left.size() - at);
      for (size_t change : {600u, 970u}) {
        if (at < change && at + n > change) n = change - at;
      }
      s.process(e, at, n);
      at += n;
      if (at == 600) e.set_param(index(Param::Gain), 12.0f);
      if (at == 970) e.set_param(index(Param::Mix), 40.0f);
    }
    return s;
  };
  const Stereo whole = render({1200});
  EXPECT_TRUE(render({1, 7, 32, 100, 33, 27}) == whole);
  EXPECT_TRUE(render({32}) == whole);
  EXPECT_TRUE(render({256}) == whole);
}

TEST(OstrelEngine, SettledRunsPastTheGridGiveTheSameOutput) {
  // Once the controls settle, the engine hands whole host blocks to the chain; frame-by-frame
  // delivery never does, so it is the yardstick. A change halfway starts a glide, during which
  // every grid point ticks again, and the run resumes once the glide ends.
  struct Row {
    const char* name;
    std::vector<std::pair<Param, float>> settings;
    uint32_t channels;
    std::pair<Param, float> change;
  };
  const Row rows[] = {
      {"defaults, then a gain change", {}, 2, {Param::Gain, 9.0f}},
      {"mono, then a mix change", {{Param::Stereo, 0.0f}}, 2, {Param::Mix, 35.0f}},
      {"curve and soft steps, then a deeper grid", {{Param::Gamma, -0.6f}, {Param::BitDepth, 4.5f},
        {Param::Smoothing, 20.0f}}, 2, {Param::BitDepth, 7.0f}},
      {"symmetric, one channel, then a curve", {{Param::CrushMode, 1.0f}}, 1, {Param::Gamma, 0.4f}},
      {"separate, then auto gain", {{Param::Stereo, 1.0f}}, 2, {Param::AutoGain, 1.0f}},
      {"auto gain, then off again", {{Param::AutoGain, 1.0f}}, 2, {Param::AutoGain, 0.0f}},
  };
  constexpr size_t FRAMES = 4000;
  constexpr size_t CHANGE = 1500;
  const auto render = [](const Row& row, std::initializer_list<size_t> sizes) {
    OstrelEngine e(RATE);
    for (const auto& [param, value] : row.settings) e.set_param(index(param), value);
    e.reset();
    Stereo s(FRAMES, 9);
    size_t at = 0;
    for (size_t i = 0; at < FRAMES; ++i) {
      size_t n = std::min(*(sizes.begin() + i % sizes.size()), FRAMES - at);
      if (at < CHANGE && at + n > CHANGE) n = CHANGE - at;
      float* channels[] = {s.left.data() + at, s.right.data() + at};
      e.process(channels, row.channels, static_cast<uint32_t>(n));
      at += n;
      if (at == CHANGE) e.set_param(index(row.change.first), row.change.second);
    }
    return s;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Stereo frame_by_frame = render(row, {1});
    EXPECT_TRUE(render(row, {256}) == frame_by_frame);
    EXPECT_TRUE(render(row, {FRAMES}) == frame_by_frame);
    EXPECT_TRUE(render(row, {7, 300, 45, 1024}) == frame_by_frame);
  }
}

TEST(OstrelEngine, ProcessingIntoOtherBuffersGivesTheInPlaceBitsAndLeavesTheInput) {
  struct Row {
    const char* name;
    std::vector<std::pair<Param, float>> settings;
    uint32_t channels;
  };
  const Row rows[] = {
      {"defaults", {}, 2},
      {"one channel", {}, 1},
      {"mono", {{Param::Stereo, 0.0f}}, 2},
      {"separate auto gain", {{Param::Stereo, 1.0f}, {Param::AutoGain, 1.0f}}, 2},
      {"linked peak auto gain", {{Param::AutoGain, 1.0f}, {Param::Detect, 0.0f}}, 2},
      {"mono range auto gain", {{Param::Stereo, 0.0f}, {Param::AutoGain, 1.0f}}, 2},
      {"curve, soft steps and a half mix", {{Param::Gamma, -1.0f}, {Param::Smoothing, 20.0f}, {Param::Mix, 50.0f}}, 2},
  };
  constexpr size_t FRAMES = 3000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OstrelEngine in_place(RATE);
    OstrelEngine into(RATE);
    for (OstrelEngine* e : {&in_place, &into}) {
      for (const auto& [param, value] : row.settings) e->set_param(index(param), value);
      e->reset();
    }
    const Stereo input(FRAMES, 4);
    Stereo expected = input;
    Stereo source = input;
    Stereo out(FRAMES, 5);
    size_t at = 0;
    for (size_t i = 0; at < FRAMES; ++i) {
      const size_t n = std::min<size_t>(std::initializer_list<size_t>{7, 300, 45, 1024}.begin()[i % 4], FRAMES - at);
      float* channels[] = {expected.left.data() + at, expected.right.data() + at};
      in_place.process(channels, row.channels, static_cast<uint32_t>(n));
      const float* from[] = {source.left.data() + at, source.right.data() + at};
      float* to[] = {out.left.data() + at, out.right.data() + at};
      into.process_into(from, to, row.channels, static_cast<uint32_t>(n));
      at += n;
      // A gain change halfway keeps the controls gliding over the grid for a while.
      if (i == 3) {
        in_place.set_param(index(Param::Gain), 7.0f);
        into.set_param(index(Param::Gain), 7.0f);
      }
    }
    if (row.channels == 1) out.right = expected.right;  // the second channel is not processed
    EXPECT_TRUE(out == expected);
    EXPECT_TRUE(source == input) << "the input was written";
  }
}

TEST(OstrelEngine, OneChannelIgnoresTheStereoMode) {
  std::vector<std::vector<float>> outputs;
  for (float mode : {0.0f, 1.0f, 2.0f}) {
    OstrelEngine e(RATE);
    e.set_param(index(Param::Stereo), mode);
    e.set_param(index(Param::AutoGain), 1.0f);
    Stereo s(300);
    float* channels[] = {s.left.data()};
    e.process(channels, 1, 300);
    outputs.push_back(s.left);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(outputs[0], outputs[2]);
}

TEST(OstrelEngine, ChannelCounts) {
  OstrelEngine e(RATE);
  Stereo s(64);
  const Stereo dry = s;
  // With a count of 0 the array must not be read at all, so null is a valid argument here.
  e.process(nullptr, 0, 64);
  float* none[] = {s.left.data()};
  e.process(none, 0, 64);
  EXPECT_TRUE(s == dry);
  // A new engine starts with a tick due. Calls without channels must leave it due, or the first
  // real block would begin partway through a step.
  EXPECT_EQ(e.counter(), 32u) << "no channels, no tick";

  std::vector<float> third(64, 0.25f);
  float* three[] = {s.left.data(), s.right.data(), third.data()};
  e.process(three, 3, 64);
  EXPECT_FALSE(s == dry);
  // Only the first two channels are processed; a third keeps its contents.
  EXPECT_EQ(third, std::vector<float>(64, 0.25f));
}

TEST(OstrelEngine, DenormalsAreFlushedOnlyDuringTheCall) {
  OstrelEngine e(RATE);
  e.set_param(index(Param::AutoGain), 1.0f);
  std::vector<float> left(512, std::numeric_limits<float>::denorm_min() * 3.0f);
  std::vector<float> right(512, -std::numeric_limits<float>::min() / 4.0f);
  float* channels[] = {left.data(), right.data()};
  // Read last: building the engine may raise sticky exception flags of its own.
  const unsigned before = _mm_getcsr();
  e.process(channels, 2, 512);
  EXPECT_EQ(_mm_getcsr(), before);
  for (float v : left) ASSERT_TRUE(std::isfinite(v));
  for (float v : right) ASSERT_TRUE(std::isfinite(v));
}

TEST(OstrelEngine, HasNoMeters) {
  // Counts the reports, so the test sees calls being made and not just their values.
  struct Counting : orvane::bridge::MeterReport {
    int calls = 0;
    void report(uint32_t, float, float) noexcept override { ++calls; }
  } counting;
  OstrelEngine e(RATE);
  Stereo s(64);
  s.process(e, 0, 64);
  e.meters(counting);
  EXPECT_EQ(counting.calls, 0);
}

// Several seconds of varied input and parameter changes through the engine and through the
// plain scalar reference: they may differ only where float rounding puts a sample on the
// other side of a step's edge.
TEST(OstrelEngine, AgreesWithTheScalarReference) {
  for (const auto& [name, kernel, pow] : marl::dsp::crush_kernels()) {
    for (uint32_t count : {2u, 1u}) {
      SCOPED_TRACE(testing::Message() << name << " channels " << count);
      std::mt19937 rng(42);
      std::uniform_real_distribution<float> u(0.0f, 1.0f);
      // The fast engine is given each kernel in turn, so they are all tested and not only the one
      // it would choose by itself.
      OstrelEngine fast(RATE, kernel);
      marl::dsp::reference::ScalarEngine slow(RATE);
      // Six seconds for two channels, 288000 frames, and two seconds for one.
      const size_t frames = static_cast<size_t>(RATE) * (count == 2 ? 6 : 2);
      std::vector<float> l(frames), r(frames);
      // Noise, sines and silence at changing levels.
      for (size_t i = 0; i < frames; ++i) {
        // Segments last 4800 frames, a tenth of a second. Each fifth one is silent on the left,
        // the odd ones are noise and the even ones a sine whose pitch rises with the segment
        // number.
        const size_t segment = i / 4800;
        const float level = (segment % 5 == 4) ? 0.0f : 0.05f + 1.2f * u(rng);
        const float t = static_cast<float>(i) / RATE;
        l[i] = segment % 2 ? level * (2.0f * u(rng) - 1.0f) : level * std::sin(2000.0f * t * (1.0f + segment));
        // In every third segment the right channel is a quieter copy of the left, so the detector
        // meets related channels as well as independent ones.
        r[i] = segment % 3 ? level * (2.0f * u(rng) - 1.0f) : 0.3f * l[i];
      }
      // Both engines overwrite their input, so each gets its own copy.
      std::vector<float> ls = l, rs = r;

      marl::dsp::reference::Agreement agreement;
      for (size_t at = 0; at < frames;) {
        // Before about three blocks in ten, one random parameter gets a random value within its
        // range. Both engines receive the same value at the same frame; otherwise their outputs
        // could not be compared.
        if (u(rng) < 0.3f) {
          const uint32_t index = rng() % 10;
          const ParamSpec& param = PARAMS[index];
          const float value = param.clamp(param.min + (param.max - param.min) * u(rng));
          fast.set_param(index, value);
          slow.set_param(index, value);
        }
        // Between 1 and 700 frames, so blocks start at many different places on the control grid.
        const size_t n = std::min<size_t>(1 + rng() % 700, frames - at);
        float* fc[] = {l.data() + at, r.data() + at};
        float* sc[] = {ls.data() + at, rs.data() + at};
        fast.process(fc, count, static_cast<uint32_t>(n));
        slow.process(sc, count, static_cast<uint32_t>(n));
        for (size_t i = at; i < at + n; ++i) {
          // Both channels are compared even when only one was processed. The right one must then
          // be unchanged in both copies.
          agreement.add(l[i], ls[i], slow.chain.prepared.levels_hi);
          agreement.add(r[i], rs[i], slow.chain.prepared.levels_hi);
        }
        at += n;
      }
      EXPECT_TRUE(agreement.close()) << agreement.far << " of " << agreement.samples << " samples beyond 1e-5";
      // Printed on success too, so the size of the remaining difference can be watched for each
      // kernel.
      std::printf("[ %s, %u channel(s) ] %llu of %llu samples beyond 1e-5 of the scalar reference, the largest %g\n",
                  name, count, static_cast<unsigned long long>(agreement.far),
                  static_cast<unsigned long long>(agreement.samples), agreement.worst);
    }
  }
}

}  // namespace engine_test
}  // namespace ostrel
