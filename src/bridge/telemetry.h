#pragma once
// What the editor shows about the audio (level peaks, a scope history, engine meters
// and an optional engine frame) travels from the audio thread in one array of shared
// words. The writer never waits for the reader: peaks accumulate with an atomic max
// until taken, the scope ring is simply overwritten, and frames are double-buffered
// behind a sequence word that the reader checks before and after copying. The scope costs
// the audio thread a store per sample, so it is written only while a reader looks at it:
// each `scope` call bumps a watch word, and the writer stops filling the ring once the
// word has stood still for `SCOPE_IDLE_FRAMES` frames, starting again at the next bump.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "bridge/engine.h"
#include "bridge/words.h"

namespace orvane::bridge {

/// The largest engine frame, in words.
inline constexpr uint32_t MAX_FRAME = 65536;
/// Frames the writer keeps filling the scope after the reader last looked: 1.4 s at 48 kHz,
/// 0.34 s at 192 kHz, many times a view's 16 ms tick even when a host's timer stalls.
inline constexpr uint32_t SCOPE_IDLE_FRAMES = 1u << 16;

/// Word offsets from the start of a telemetry region.
struct TelemetryLayout {
  /// Total sample frames written to the scope so far (wraps).
  static constexpr size_t POSITION = 0;
  /// Channel count of the last block.
  static constexpr size_t CHANNELS = 1;
  /// Peak magnitude of channels 0 and 1 since last taken.
  static constexpr size_t PEAKS = 2;
  /// Engine meters 0..3, two magnitudes each.
  static constexpr size_t METERS = 4;
  /// Number of engine meters.
  static constexpr size_t METER_COUNT = 4;
  /// The 16 engine values.
  static constexpr size_t VALUES = 12;
  /// Number of engine values.
  static constexpr size_t VALUE_COUNT = 16;
  /// The scope ring of mono samples.
  static constexpr size_t SCOPE = 28;
  /// Number of scope samples.
  static constexpr size_t SCOPE_LEN = 4096;
  /// Bumped by the reader at every look at the scope.
  static constexpr size_t SCOPE_WATCH = SCOPE + SCOPE_LEN;
  /// Frame sequence number; 0 means no frame yet.
  static constexpr size_t SEQUENCE = SCOPE_WATCH + 1;
  /// The frame capacity F the region was built with.
  static constexpr size_t FRAME_CAPACITY = SEQUENCE + 1;
  /// Frame buffer 0: a length word then F data words; buffer 1 follows.
  static constexpr size_t FRAMES = FRAME_CAPACITY + 1;

  /// Words a region with frame capacity `frame` occupies.
  static constexpr size_t len(uint32_t frame) noexcept { return FRAMES + 2 * (size_t{frame} + 1); }
  /// Offset of the length word of frame buffer `buffer` (0 or 1).
  static constexpr size_t frame_buffer(uint32_t frame, uint32_t buffer) noexcept {
    return FRAMES + buffer * (size_t{frame} + 1);
  }
};

static_assert(TelemetryLayout::SEQUENCE == 4125);
static_assert(TelemetryLayout::FRAMES == 4127);
static_assert(TelemetryLayout::len(0) == 4129);
static_assert(TelemetryLayout::frame_buffer(7, 1) == 4128 + 7);
static_assert(TelemetryLayout::METERS + 2 * TelemetryLayout::METER_COUNT ==
              TelemetryLayout::VALUES);
static_assert(TelemetryLayout::VALUES + TelemetryLayout::VALUE_COUNT == TelemetryLayout::SCOPE);

/// The audio side's telemetry writer; doubles as the engine's meter report.
class TelemetryTap final : public MeterReport {
 public:
  /// A writer over the region at `base` of `words`, with frame capacity `frame`.
  TelemetryTap(WordArray words, size_t base, uint32_t frame) noexcept;

  /// Records one processed block: scope (while watched), peaks and channel count of `n`
  /// channels of `frames` samples, then the engine's meters when `engine` is given.
  void write_block(const float* const* channels, uint32_t n, uint32_t frames,
                   Engine* engine) noexcept;
  /// Raises meter `k`'s pair to |a| and |b|; k > 3 and NaN levels are ignored.
  void report(uint32_t k, float a, float b) noexcept override;
  /// Publishes an engine frame (at most F words of it) for the reader's `poll_frame`.
  void write_frame(std::span<const uint32_t> data) noexcept;

 private:
  // The mono mix of the `used` channels into the ring, then the position.
  void write_scope(const float* const* channels, uint32_t used, uint32_t count) noexcept;

  WordArray words_;
  size_t base_;
  uint32_t frame_;
  uint32_t position_ = 0;
  uint32_t sequence_ = 0;
  /// The watch word as last seen, and the frames written since it last moved (saturating).
  /// A fresh writer counts as watched, so a reader that opens right away finds the ring full.
  uint32_t watch_ = 0;
  uint32_t unwatched_ = 0;
};

/// The peaks `take_peaks` returns: how many channels the last block had (at most 2)
/// and the highest magnitude of each since the previous call.
struct Peaks {
  uint32_t count;
  std::array<float, 2> values;
};

/// The editor's telemetry reader; allocates nothing after construction.
class TelemetryReader {
 public:
  /// A reader over the region at `base` of `words`; a region too short is fatal.
  static TelemetryReader over(std::unique_ptr<ReaderWords> words, size_t base);

  /// Takes the channel peaks, leaving zero behind.
  Peaks take_peaks() noexcept;
  /// Takes the pair of engine meter `k`, leaving zeros behind; (0, 0) for k > 3.
  std::pair<float, float> take_engine_peaks(uint32_t k) noexcept;
  /// The 16 engine values.
  std::array<float, TelemetryLayout::VALUE_COUNT> engine_values() const noexcept;
  /// Fills `out` with the scope oldest first; true when new samples arrived since the last call.
  /// Keeps the writer filling the scope; a reader that stops calling lets it rest.
  bool scope(std::span<float, TelemetryLayout::SCOPE_LEN> out) noexcept;
  /// True when a new, consistently copied frame is now in `frame()`.
  bool poll_frame() noexcept;
  /// The last frame `poll_frame` accepted.
  std::span<const uint32_t> frame() const noexcept { return {frame_.data(), frame_len_}; }
  /// The frame capacity this reader works with.
  uint32_t frame_capacity() const noexcept { return capacity_; }

 private:
  TelemetryReader(std::unique_ptr<ReaderWords> words, size_t base, uint32_t capacity);

  std::unique_ptr<ReaderWords> words_;
  size_t base_;
  uint32_t capacity_;
  std::vector<uint32_t> frame_;
  size_t frame_len_ = 0;
  std::vector<uint32_t> scratch_;
  std::vector<uint32_t> scope_words_;
  uint32_t last_position_ = 0;
  uint32_t last_sequence_ = 0;
  uint32_t watch_ = 0;
};

/// A writer and a reader over a fresh zeroed region with frame capacity `frame`.
/// A frame over MAX_FRAME is fatal. Allocates.
std::pair<TelemetryTap, TelemetryReader> telemetry_with_frame(uint32_t frame);

}  // namespace orvane::bridge
