#include "bridge/telemetry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/fatal.h"
#include "bridge/peak.h"

namespace orvane::bridge {

namespace {

using L = TelemetryLayout;

}  // namespace

TelemetryTap::TelemetryTap(WordArray words, size_t base, uint32_t frame) noexcept
    : words_(std::move(words)), base_(base), frame_(frame) {
  position_ = words_.load(base_ + L::POSITION);
  sequence_ = words_.load(base_ + L::SEQUENCE);
  watch_ = words_.load(base_ + L::SCOPE_WATCH);
}

void TelemetryTap::write_block(const float* const* channels, uint32_t n, uint32_t frames,
                               Engine* engine) noexcept {
  const uint32_t used = std::min(n, 2u);
  const uint32_t count = used == 0 ? 0 : frames;

  // Step 1: the scope, only while a reader has looked within the last SCOPE_IDLE_FRAMES.
  if (const uint32_t watch = words_.load(base_ + L::SCOPE_WATCH); watch != watch_) {
    watch_ = watch;
    unwatched_ = 0;
  }
  if (unwatched_ < SCOPE_IDLE_FRAMES) {
    write_scope(channels, used, count);
    unwatched_ = std::min(SCOPE_IDLE_FRAMES, unwatched_ + std::min(count, SCOPE_IDLE_FRAMES));
  }

  // Step 2: a non-negative f32 orders like its bits, so the word maximum is the peak.
  for (uint32_t c = 0; c < used; ++c) {
    words_.fetch_max(base_ + L::PEAKS + c, float_bits(peak_of(channels[c], count)));
  }

  // Step 3: the count tells the reader how many peak words belong to this signal.
  words_.store(base_ + L::CHANNELS, used);

  // Step 4: the engine's own meters arrive through `report`.
  if (engine != nullptr) {
    engine->meters(*this);
  }
}

// The position stands still while the ring does, so a reader that comes back sees no change
// until writing has resumed.
void TelemetryTap::write_scope(const float* const* channels, uint32_t used, uint32_t count) noexcept {
  const float scale = used == 0 ? 0.0f : 1.0f / static_cast<float>(used);
  // Step 1: the mono mix into the scope ring. The position is a u32 whose wrap at 2^32
  // is a multiple of the ring length, so slots stay continuous across it.
  // The mix goes out in runs that end at the ring's end or a small stack buffer's.
  std::array<uint32_t, 256> run;
  for (uint32_t done = 0; done < count;) {
    const size_t slot = (position_ + done) % L::SCOPE_LEN;
    const auto length = static_cast<uint32_t>(std::min<size_t>({count - done, L::SCOPE_LEN - slot, run.size()}));
    // One loop per channel count, so each vectorises.
    const float* first = channels[0] + done;
    if (used == 2) {
      const float* second = channels[1] + done;
      for (uint32_t i = 0; i < length; ++i) run[i] = float_bits((first[i] + second[i]) * scale);
    } else {
      for (uint32_t i = 0; i < length; ++i) run[i] = float_bits(first[i] * scale);
    }
    words_.store_range(base_ + L::SCOPE + slot, std::span<const uint32_t>(run.data(), length));
    done += length;
  }

  // Step 2: the position goes out after the ring; a reader may still see a ring slightly
  // newer than the position, which a display tolerates.
  position_ += count;
  words_.store(base_ + L::POSITION, position_);
}

void TelemetryTap::report(uint32_t k, float a, float b) noexcept {
  if (k >= L::METER_COUNT) {
    return;
  }
  // A NaN's bits exceed every magnitude's and would stick in the meter until taken.
  const float levels[2] = {std::fabs(a), std::fabs(b)};
  for (size_t j = 0; j < 2; ++j) {
    if (!std::isnan(levels[j])) {
      words_.fetch_max(base_ + L::METERS + 2 * k + j, float_bits(levels[j]));
    }
  }
}

void TelemetryTap::write_frame(std::span<const uint32_t> data) noexcept {
  uint32_t next = sequence_ + 1;
  if (next == 0) {
    next = 1;  // 0 means "no frame yet".
  }
  const size_t buffer = base_ + L::frame_buffer(frame_, next & 1u);
  const uint32_t length = static_cast<uint32_t>(std::min<size_t>(data.size(), frame_));

  // This buffer may be the one a reader is still copying under the sequence before last.
  // Release on every data store: a reader whose acquire load sees any new word also sees
  // the previous sequence store, so its closing check notices that the buffer moved on.
  constexpr auto RELEASE = std::memory_order_release;
  words_.store(buffer, length, RELEASE);
  for (uint32_t j = 0; j < length; ++j) {
    words_.store(buffer + 1 + j, data[j], RELEASE);
  }
  // Release: a reader that sees the new sequence number sees the whole buffer.
  words_.store(base_ + L::SEQUENCE, next, RELEASE);
  sequence_ = next;
}

TelemetryReader::TelemetryReader(std::unique_ptr<ReaderWords> words, size_t base, uint32_t capacity)
    : words_(std::move(words)),
      base_(base),
      capacity_(capacity),
      frame_(capacity),
      scratch_(capacity),
      scope_words_(L::SCOPE_LEN),
      watch_(words_->load(base_ + L::SCOPE_WATCH)) {}

TelemetryReader TelemetryReader::over(std::unique_ptr<ReaderWords> words, size_t base) {
  if (words == nullptr || words->len() < base || words->len() - base < L::len(0)) {
    base::fatal("telemetry region too short: give the reader the words telemetry_with_frame made");
  }
  // Trust the stored capacity only as far as the array really holds two buffers of it.
  const size_t room = (words->len() - base - L::len(0)) / 2;
  const size_t stored = words->load(base + L::FRAME_CAPACITY);
  const auto capacity = static_cast<uint32_t>(std::min({stored, room, size_t{MAX_FRAME}}));
  return TelemetryReader(std::move(words), base, capacity);
}

Peaks TelemetryReader::take_peaks() noexcept {
  Peaks peaks{std::min(words_->load(base_ + L::CHANNELS), 2u), {0.0f, 0.0f}};
  for (uint32_t c = 0; c < peaks.count; ++c) {
    peaks.values[c] = bits_float(words_->swap(base_ + L::PEAKS + c, 0));
  }
  return peaks;
}

std::pair<float, float> TelemetryReader::take_engine_peaks(uint32_t k) noexcept {
  if (k >= L::METER_COUNT) {
    return {0.0f, 0.0f};
  }
  const size_t at = base_ + L::METERS + 2 * size_t{k};
  return {bits_float(words_->swap(at, 0)), bits_float(words_->swap(at + 1, 0))};
}

std::array<float, TelemetryLayout::VALUE_COUNT> TelemetryReader::engine_values() const noexcept {
  std::array<uint32_t, L::VALUE_COUNT> bits{};
  words_->load_range(base_ + L::VALUES, bits);
  std::array<float, L::VALUE_COUNT> values{};
  std::transform(bits.begin(), bits.end(), values.begin(), bits_float);
  return values;
}

bool TelemetryReader::scope(std::span<float, TelemetryLayout::SCOPE_LEN> out) noexcept {
  words_->store(base_ + L::SCOPE_WATCH, ++watch_);
  const uint32_t position = words_->load(base_ + L::POSITION);
  const size_t oldest = position % L::SCOPE_LEN;
  // Oldest first: the slots from the write position to the end, then those before it.
  std::span<uint32_t> words(scope_words_);
  words_->load_range(base_ + L::SCOPE + oldest, words.first(L::SCOPE_LEN - oldest));
  words_->load_range(base_ + L::SCOPE, words.subspan(L::SCOPE_LEN - oldest));
  std::transform(words.begin(), words.end(), out.begin(), bits_float);
  const bool changed = position != last_position_;
  last_position_ = position;
  return changed;
}

bool TelemetryReader::poll_frame() noexcept {
  // A zero-capacity frame carries nothing worth reporting.
  if (capacity_ == 0) {
    return false;
  }
  // Acquire pairs with the writer's release of the sequence: the buffer it names is
  // complete before it is copied.
  constexpr auto ACQUIRE = std::memory_order_acquire;
  uint32_t sequence = words_->load(base_ + L::SEQUENCE, ACQUIRE);
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (sequence == 0 || sequence == last_sequence_) {
      return false;
    }
    const size_t buffer = base_ + L::frame_buffer(capacity_, sequence & 1u);
    // Acquire on the copy pairs with the writer's release of each data word: if the copy
    // saw any word of a later frame, the sequence read below has moved on.
    const uint32_t length = std::min(words_->load(buffer, ACQUIRE), capacity_);
    words_->load_range(buffer + 1, std::span(scratch_).first(length), ACQUIRE);
    const uint32_t again = words_->load(base_ + L::SEQUENCE, ACQUIRE);
    if (again == sequence) {
      frame_.swap(scratch_);
      frame_len_ = length;
      last_sequence_ = sequence;
      return true;
    }
    sequence = again;
  }
  return false;
}

std::pair<TelemetryTap, TelemetryReader> telemetry_with_frame(uint32_t frame) {
  if (frame > MAX_FRAME) {
    base::fatal("a frame of " + std::to_string(frame) + " words is over MAX_FRAME");
  }
  WordArray words = WordArray::zeroed(L::len(frame));
  words.store(L::FRAME_CAPACITY, frame);
  TelemetryTap tap(words, 0, frame);
  return {std::move(tap), TelemetryReader::over(std::make_unique<WordArray>(words), 0)};
}

}  // namespace orvane::bridge
