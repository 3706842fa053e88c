#include "bridge/telemetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <ranges>
#include <vector>

namespace orvane::bridge {
namespace {

using L = TelemetryLayout;

/// A writer and a reader over a region that starts `base` words into a larger array,
/// with guard words on both sides that must stay untouched.
class Region : public ::testing::TestWithParam<size_t> {
 protected:
  // Non-zero on purpose: the array starts zeroed, so a stray write of zero into a guard word still
  // shows up.
  static constexpr uint32_t GUARD = 0xDEADBEEF;
  static constexpr size_t TAIL = 3;

  void build(uint32_t frame) {
    base = GetParam();
    words = WordArray::zeroed(base + L::len(frame) + TAIL);
    for (size_t i = 0; i < base; ++i)
      words.store(i, GUARD);
    for (size_t i = 0; i < TAIL; ++i)
      words.store(base + L::len(frame) + i, GUARD);
    // The capacity has to be in the region before the reader is created, since the reader takes
    // its frame capacity from this word.
    words.store(base + L::FRAME_CAPACITY, frame);
    tap = std::make_unique<TelemetryTap>(words, base, frame);
    // The reader gets a copy of the WordArray, and copies share their words, so it sees what the
    // tap writes.
    reader = std::make_unique<TelemetryReader>(
        TelemetryReader::over(std::make_unique<WordArray>(words), base));
  }

  uint32_t word(size_t i) const { return words.load(base + i); }
  float float_word(size_t i) const { return bits_float(word(i)); }

  void expect_guards_intact() const {
    for (size_t i = 0; i < base; ++i)
      EXPECT_EQ(words.load(i), GUARD) << i;
    for (size_t i = words.len() - TAIL; i < words.len(); ++i)
      EXPECT_EQ(words.load(i), GUARD) << i;
  }

  // The block length is taken from the first channel, so the other channels must hold at least as
  // many samples. The null last argument means that no engine reports meters.
  void write(std::vector<std::vector<float>> channels) {
    std::vector<const float*> pointers;
    for (auto& c : channels)
      pointers.push_back(c.data());
    const uint32_t frames = channels.empty() ? 0 : static_cast<uint32_t>(channels[0].size());
    tap->write_block(pointers.data(), static_cast<uint32_t>(pointers.size()), frames, nullptr);
  }

  size_t base = 0;
  WordArray words = WordArray::zeroed(0);
  std::unique_ptr<TelemetryTap> tap;
  std::unique_ptr<TelemetryReader> reader;
};

TEST_P(Region, StereoBlockFillsScopePositionChannelsAndPeaks) {
  build(0);
  write({std::vector<float>(100, 0.5f), std::vector<float>(100, -1.0f)});
  // The scope holds the mean of the two channels: (0.5 - 1.0) / 2 = -0.25.
  for (size_t s = 0; s < 100; ++s) {
    EXPECT_EQ(float_word(L::SCOPE + s), -0.25f) << s;
  }
  EXPECT_EQ(word(L::SCOPE + 100), 0u);
  EXPECT_EQ(word(L::POSITION), 100u);
  EXPECT_EQ(word(L::CHANNELS), 2u);

  Peaks first = reader->take_peaks();
  EXPECT_EQ(first.count, 2u);
  EXPECT_EQ(first.values, (std::array<float, 2>{0.5f, 1.0f}));
  // Taking the peaks resets them, so a second take with no block in between finds two channels at
  // zero.
  Peaks second = reader->take_peaks();
  EXPECT_EQ(second.count, 2u);
  EXPECT_EQ(second.values, (std::array<float, 2>{0.0f, 0.0f}));
  expect_guards_intact();
}

TEST_P(Region, PeaksAccumulateUntilTakenAndIgnoreNaN) {
  build(0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Peaks are the largest magnitudes over both blocks: 0.1, 0.7 and 0.3 give 0.7 on the first
  // channel, 0.2 and 0.4 give 0.4 on the second. A NaN must neither become the peak nor wipe out
  // one already found.
  write({{0.1f, nan, -0.7f}, {nan, nan, 0.2f}});
  write({{0.3f}, {-0.4f}});
  Peaks peaks = reader->take_peaks();
  EXPECT_EQ(peaks.values, (std::array<float, 2>{0.7f, 0.4f}));
}

TEST_P(Region, MonoBlockReportsOneChannelAndLeavesTheSecondPeak) {
  build(0);
  // This one-frame stereo block fills scope slot 0 and leaves 0.9 as the second peak, so the mono
  // block starts at slot 1 and has a stale peak beside it.
  write({{0.0f}, {0.9f}});
  write({{-0.6f, 0.2f}});
  EXPECT_EQ(word(L::CHANNELS), 1u);
  EXPECT_EQ(float_word(L::SCOPE + 1), -0.6f) << "a mono block is its own mix";
  Peaks peaks = reader->take_peaks();
  EXPECT_EQ(peaks.count, 1u);
  EXPECT_EQ(peaks.values, (std::array<float, 2>{0.6f, 0.0f}));
  EXPECT_EQ(float_word(L::PEAKS + 1), 0.9f) << "only the reported channels are taken";
}

TEST_P(Region, ExtraChannelsAreIgnoredAndNoChannelsWriteNoSamples) {
  build(0);
  // With the third channel ignored the mix is (1.0 + 0.0) / 2 = 0.5; the 8.0 would be plain to see
  // if it were counted.
  write({{1.0f}, {0.0f}, {8.0f}});
  EXPECT_EQ(word(L::CHANNELS), 2u);
  EXPECT_EQ(float_word(L::SCOPE), 0.5f);
  // An empty block still updates the channel count, but the position stays at 1 and the stored
  // peak survives because a take covers zero channels.
  write({});
  EXPECT_EQ(word(L::CHANNELS), 0u);
  EXPECT_EQ(word(L::POSITION), 1u);
  EXPECT_EQ(reader->take_peaks().count, 0u);
  EXPECT_EQ(float_word(L::PEAKS), 1.0f) << "a block without channels takes no peak";
}

TEST_P(Region, ScopeReturnsTheRingOldestFirst) {
  build(0);
  // Sample s carries the value s; uneven blocks wrap the ring in mid-block.
  uint32_t s = 0;
  while (s < 5000) {
    std::vector<float> block;
    // Blocks of 333 do not divide the ring: the thirteenth covers samples 3996 to 4328 and so
    // crosses the end at 4096.
    for (uint32_t k = 0; k < 333 && s < 5000; ++k)
      block.push_back(static_cast<float>(s++));
    write({block});
  }
  std::array<float, L::SCOPE_LEN> out{};
  EXPECT_TRUE(reader->scope(out));
  // Slots 904..4095 hold samples 904..4095, slots 0..903 samples 4096..4999.
  for (size_t j = 0; j < out.size(); ++j) {
    ASSERT_EQ(out[j], static_cast<float>(904 + j)) << j;
  }
  // With no samples written since the last call there is nothing new, which scope() reports as
  // false; one more sample makes it true again, and that sample comes last.
  EXPECT_FALSE(reader->scope(out));
  write({{1.0f}});
  EXPECT_TRUE(reader->scope(out));
  EXPECT_EQ(out.back(), 1.0f);
  expect_guards_intact();
}

// Reports the same meters on each block: two reports for meter 0 that must merge, one for the last
// meter, 3, and one for meter 4, which is out of range.
class Meters final : public Engine {
 public:
  void process(float* const*, uint32_t, uint32_t) noexcept override {}
  void set_param(uint32_t, float) noexcept override {}
  void reset() noexcept override {}
  void meters(MeterReport& report) noexcept override {
    report.report(0, -0.5f, 0.25f);
    report.report(0, 0.1f, std::numeric_limits<float>::quiet_NaN());
    report.report(3, 2.0f, -3.0f);
    report.report(4, 9.0f, 9.0f);
  }
};

TEST_P(Region, EngineMetersGoThroughTheBlockAndAreTakenInPairs) {
  build(0);
  Meters engine;
  const float sample = 0.0f;
  const float* channels[] = {&sample};
  tap->write_block(channels, 1, 1, &engine);

  // Keeps a copy of the four meter pairs, to show that asking for meter 4 returns zeros without
  // clearing a neighbour's words.
  std::array<uint32_t, 8> before{};
  for (size_t i = 0; i < before.size(); ++i)
    before[i] = word(L::METERS + i);
  EXPECT_EQ(reader->take_engine_peaks(4), (std::pair<float, float>{0.0f, 0.0f}));
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(word(L::METERS + i), before[i]) << i;

  EXPECT_EQ(reader->take_engine_peaks(3), (std::pair<float, float>{2.0f, 3.0f}));
  // The two reports for meter 0 merge by magnitude on each side: 0.5 beats 0.1 on the left, and
  // 0.25 stays on the right because the other value is NaN. The next take finds zeros.
  EXPECT_EQ(reader->take_engine_peaks(0), (std::pair<float, float>{0.5f, 0.25f}));
  EXPECT_EQ(reader->take_engine_peaks(0), (std::pair<float, float>{0.0f, 0.0f}));
  EXPECT_EQ(reader->take_engine_peaks(1), (std::pair<float, float>{0.0f, 0.0f}));
  for (size_t i = L::VALUES; i < L::SCOPE; ++i)
    EXPECT_EQ(word(i), 0u) << "meter 4 spilled into " << i;
  expect_guards_intact();
}

TEST_P(Region, EngineValuesAreReadAsOneBlock) {
  build(0);
  // Stores the float bits straight into the region, bypassing the tap, so this checks the reader
  // alone. The values start at -3, which covers negative numbers and zero too.
  for (size_t k = 0; k < L::VALUE_COUNT; ++k) {
    words.store(base + L::VALUES + k, float_bits(static_cast<float>(k) - 3.0f));
  }
  const auto values = reader->engine_values();
  for (size_t k = 0; k < L::VALUE_COUNT; ++k)
    EXPECT_EQ(values[k], static_cast<float>(k) - 3.0f);
}

TEST_P(Region, FramesArriveOnceTruncatedToTheCapacity) {
  build(4);
  EXPECT_EQ(reader->frame_capacity(), 4u);
  EXPECT_FALSE(reader->poll_frame()) << "no frame yet";

  const uint32_t a[] = {1, 2, 3};
  tap->write_frame(a);
  ASSERT_TRUE(reader->poll_frame());
  EXPECT_EQ(std::vector<uint32_t>(reader->frame().begin(), reader->frame().end()),
            (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_FALSE(reader->poll_frame()) << "the same frame is reported once";

  // Six words for a capacity of four. Written just before c, this frame is replaced unseen: the
  // next poll reports just 11 and 12, with no leftovers from the longer frame.
  const uint32_t b[] = {9, 8, 7, 6, 5, 4};
  const uint32_t c[] = {11, 12};
  tap->write_frame(b);
  tap->write_frame(c);
  ASSERT_TRUE(reader->poll_frame());
  EXPECT_EQ(std::vector<uint32_t>(reader->frame().begin(), reader->frame().end()),
            (std::vector<uint32_t>{11, 12}));
  // Written alone this time, so the frame arrives cut to its first four words.
  tap->write_frame(b);
  ASSERT_TRUE(reader->poll_frame());
  EXPECT_EQ(std::vector<uint32_t>(reader->frame().begin(), reader->frame().end()),
            (std::vector<uint32_t>{9, 8, 7, 6}));
  expect_guards_intact();
}

TEST_P(Region, ZeroFrameCapacityNeverReportsAFrame) {
  build(0);
  const uint32_t a[] = {1};
  tap->write_frame(a);
  EXPECT_FALSE(reader->poll_frame());
  EXPECT_TRUE(reader->frame().empty());
  expect_guards_intact();
}

TEST_P(Region, TheScopeRestsWhileNobodyLooksAndIsWholeAgainSoonAfterALook) {
  build(0);
  constexpr uint32_t BLOCK = 256;
  uint32_t s = 0;  // sample s of the signal carries the value s
  const auto play = [&](uint32_t blocks) {
    for (uint32_t b = 0; b < blocks; ++b) {
      std::vector<float> block(BLOCK);
      for (float& v : block) v = static_cast<float>(s++);
      write({block});
    }
  };
  // Nobody looks: the ring is filled for SCOPE_IDLE_FRAMES more frames, then left alone.
  play(SCOPE_IDLE_FRAMES / BLOCK);
  EXPECT_EQ(word(L::POSITION), SCOPE_IDLE_FRAMES);
  const uint32_t resting = word(L::SCOPE);
  play(100);
  EXPECT_EQ(word(L::POSITION), SCOPE_IDLE_FRAMES) << "the ring rests";
  EXPECT_EQ(word(L::SCOPE), resting);
  EXPECT_EQ(reader->take_peaks().values[0], static_cast<float>(s - 1)) << "peaks never rest";

  // A look wakes the writer; at 48 kHz the capture must be whole and current within 100 ms.
  std::array<float, L::SCOPE_LEN> out{};
  EXPECT_TRUE(reader->scope(out)) << "this reader has not seen the ring yet";
  EXPECT_EQ(out.back(), static_cast<float>(SCOPE_IDLE_FRAMES - 1)) << "the ring as it was left";
  EXPECT_FALSE(reader->scope(out)) << "nothing new while resting";
  uint32_t blocks = 0;
  const uint32_t limit = 48000 / 10 / BLOCK;
  for (;;) {
    play(1);
    ++blocks;
    ASSERT_TRUE(reader->scope(out));
    const bool whole = std::ranges::all_of(std::views::iota(size_t{0}, out.size()), [&](size_t j) {
      return out[j] == static_cast<float>(s - L::SCOPE_LEN + j);
    });
    if (whole) break;
    ASSERT_LT(blocks, limit) << "still not a whole current capture";
  }
  EXPECT_EQ(blocks, L::SCOPE_LEN / BLOCK);

  // Looking every 16 ms (768 frames) keeps it awake for good.
  for (int tick = 0; tick < 200; ++tick) {
    play(3);
    ASSERT_TRUE(reader->scope(out)) << tick;
    ASSERT_EQ(out.back(), static_cast<float>(s - 1)) << tick;
  }
  expect_guards_intact();
}

// Base 0 puts the region at the start of the array; base 5 exposes an access that forgets to add
// the base.
INSTANTIATE_TEST_SUITE_P(Bases, Region, ::testing::Values(size_t{0}, size_t{5}));

// The stored word claims 50, but the array has room for a frame of 2, and the smaller number wins.
// Otherwise a bad capacity word would send frame reads past the end of the array.
TEST(Telemetry, ReaderTrustsTheStoredCapacityOnlyAsFarAsTheArrayHolds) {
  WordArray words = WordArray::zeroed(L::len(2));
  words.store(L::FRAME_CAPACITY, 50);
  EXPECT_EQ(TelemetryReader::over(std::make_unique<WordArray>(words), 0).frame_capacity(), 2u);
}

TEST(Telemetry, TheLargestFrameIsAccepted) {
  auto [tap, reader] = telemetry_with_frame(MAX_FRAME);
  EXPECT_EQ(reader.frame_capacity(), MAX_FRAME);
}

TEST(TelemetryDeath, OversizedFramesAndShortRegionsAreProgrammingErrors) {
  // The threadsafe style runs each death test in a freshly started process, so threads in this one
  // cannot disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(telemetry_with_frame(MAX_FRAME + 1), "a frame of 65537 words is over MAX_FRAME");
  EXPECT_DEATH(
      TelemetryReader::over(std::make_unique<WordArray>(WordArray::zeroed(L::len(0) - 1)), 0),
      "telemetry region too short");
}

}  // namespace
}  // namespace orvane::bridge
