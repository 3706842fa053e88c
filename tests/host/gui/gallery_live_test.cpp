// The live view in a real window: the gallery in orvane-host gui playing a sine. Its meter
// shows the sine's level and falls back to silence when the input does, its scope holds
// still on a steady tone, and Match sets Level so that the output peaks at the target.
// The host loops its input and cannot stop it, so "the input stops" is a file whose second
// part is silent.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/meter_style.h"
#include "gallery/layout.h"
#include "host/gui/gallery_fixture.h"
#include "host/gui/gui_run.h"

namespace gallery_live_test {

namespace core = orvane::core;
using namespace orvane::host::testing;
using gallery::Slot;

constexpr uint32_t RATE = 48000;
// 1 kHz is 48 samples a period: every period has a sample on its crest, so the measured peak
// is the amplitude exactly and every scope capture finds the same window.
constexpr float AMPLITUDE = 0.5f;  // −6.02 dB

// A 16-bit stereo WAV of `seconds` of the sine followed by `silence` seconds of nothing.
void write_sine(const std::filesystem::path& path, double seconds, double silence) {
  const auto tone = static_cast<uint32_t>(seconds * RATE);
  const auto frames = tone + static_cast<uint32_t>(silence * RATE);
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i < frames; ++i) {
    const double x = i < tone ? AMPLITUDE * std::sin(2.0 * std::numbers::pi * (i % 48) / 48.0) : 0.0;
    const auto s = static_cast<int16_t>(std::lround(x * 32768.0));
    samples.insert(samples.end(), {s, s});
  }
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(RATE);
  u32(RATE * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class GalleryLive : public GalleryEditor {
 protected:
  // The centre of meter segment `i` (0 at the bottom, from −48 dB in 2 dB steps) in the
  // left column, in logical units.
  static core::Point segment(uint32_t i) {
    const core::Rect r = gallery::CONTROLS[gallery::id(Slot::Meter)].rect;
    const core::MeterStyle style;
    const float s = (r.h - 26.0f * style.gap) / 27.0f;
    return {r.x + r.w / 4.0f, r.y + r.h - (static_cast<float>(i) + 0.5f) * s - static_cast<float>(i) * style.gap};
  }
  // Whether segment `i` is lit in `shot` (a grab of the window): lit segments are bright,
  // unlit ones show only 18 % of their colour over a near-black.
  bool lit(const core::Image& shot, uint32_t i) const {
    const core::Point p = segment(i);
    const uint32_t w = shot.at(static_cast<uint32_t>(p.x * zoom_), static_cast<uint32_t>(p.y * zoom_));
    return std::max({core::red_of(w), core::green_of(w), core::blue_of(w)}) > 140;
  }
  // How many segments are lit, counted from the bottom up to the first dark one.
  uint32_t lit_from_bottom(const core::Image& shot) const {
    uint32_t n = 0;
    while (n < 27 && lit(shot, n)) ++n;
    return n;
  }
  core::Rect scope() const { return gallery::CONTROLS[gallery::id(Slot::Scope)].rect; }

  std::filesystem::path wav = dir / "sine.wav";
};

TEST_F(GalleryLive, TheMeterShowsTheSineAndTheScopeHoldsStill) {
  write_sine(wav, 1.0, 0.0);
  for (float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    Open o = open_at(zoom, {"--input", wav.string()});
    std::this_thread::sleep_for(600ms);
    // −6.02 dB lights the segments up to the one from −8 dB (20) and not the next.
    EXPECT_EQ(lit_from_bottom(x.grab(o.top)), 21u);
    const core::Image first = part(o, scope());
    std::this_thread::sleep_for(200ms);
    const core::Image second = part(o, scope());
    EXPECT_TRUE(same(first, second)) << "the trace moved between two grabs 200 ms apart";
    size_t trace = 0;
    for (const uint32_t w : first.words()) trace += core::red_of(w) > 150 && core::green_of(w) < 100;
    EXPECT_GT(trace, static_cast<size_t>(100 * zoom)) << "the scope shows a trace";
    shoot(o, "live_sine");
    ASSERT_EQ(close(o), 0);
  }
}

TEST_F(GalleryLive, TheMeterFallsBackToSilenceAfterTheInputStops) {
  // Half a second of the sine, then 6.5 s of silence: the level falls at 24 dB/s and the
  // hold, after its 1.5 s, too; both are gone below −49 dB within 3.5 s. The hold keeps
  // the sine's segment lit for 1.5 s, so a look every 100 ms cannot miss it.
  write_sine(wav, 0.5, 6.5);
  Open o = open_at(1.0f, {"--input", wav.string()});
  const auto start = std::chrono::steady_clock::now();
  bool heard = false, silent = false;
  while (!silent && std::chrono::steady_clock::now() - start < 9s) {
    const core::Image shot = x.grab(o.top);
    heard = heard || lit(shot, 20);
    // Not a segment lit: neither the level nor the falling hold.
    bool any = false;
    for (uint32_t i = 0; i < 27; ++i) any = any || lit(shot, i);
    silent = heard && !any;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(heard) << "the meter never showed the sine";
  EXPECT_TRUE(silent) << "the meter did not fall back after the input stopped";
  ASSERT_EQ(close(o), 0);
}

TEST_F(GalleryLive, MatchSetsLevelSoTheOutputPeaksAtTheTarget) {
  write_sine(wav, 1.0, 0.0);
  Open o = open_at(1.0f, {"--input", wav.string()});
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(click(Slot::Match));
  const std::vector<std::string> lines = o.host->lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "gesture-begin 10 Level");
  EXPECT_EQ(lines[2], "gesture-end 10 Level");
  ASSERT_EQ(lines[1].rfind("value 10 Level ", 0), 0u) << lines[1];
  const float level = std::stof(lines[1].substr(lines[1].rfind(' ') + 1));
  // The meters tell levels 0.05 dB apart; the match must land closer than that.
  EXPECT_NEAR(20.0f * std::log10(level * AMPLITUDE), gallery::MATCH_TARGET, 0.05f);
  // Once the old hold has fallen, the meter shows −13 dB: lit up to the segment from −14.
  std::this_thread::sleep_for(2500ms);
  const core::Image shot = x.grab(o.top);
  EXPECT_EQ(lit_from_bottom(shot), 18u);
  EXPECT_FALSE(lit(shot, 20));
  shoot(o, "live_matched");
  ASSERT_EQ(close(o), 0);
}

}  // namespace gallery_live_test
