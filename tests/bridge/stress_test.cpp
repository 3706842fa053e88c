// Both ends of the bridge on their own threads, the way the editor and the audio thread
// use them. Bounded by message counts rather than time; also run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "bridge/native.h"

namespace orvane::bridge {
namespace stress_test {

constexpr size_t PARAMS = 10;

TEST(BridgeStress, NoEditorValueIsLostThroughOverflowAndResync) {
  // A multiple of PARAMS, so the last ten serials cover each index once.
  constexpr uint32_t SENT = 200000;
  // A small ring makes overflow routine; the consumer naps now and then to force it.
  BridgeEnds ends = bridge_with_frame(std::vector<float>(PARAMS, -1.0f), 64, 0);
  std::atomic<bool> done{false};

  std::thread producer([&] {
    for (uint32_t k = 0; k < SENT; ++k) {
      // Serial numbers below 2^24 are exact as f32.
      ends.ui.send(EngineMessage::value(k % PARAMS, static_cast<float>(k)));
    }
    // The release store follows the last send and pairs with the consumer's acquire load: a
    // consumer that sees true also sees all that was sent.
    done.store(true, std::memory_order_release);
  });

  EngineEnd& end = ends.engine;
  uint64_t received = 0;
  uint64_t discarded = 0;
  uint64_t resyncs = 0;
  int64_t last_serial = -1;
  bool in_order = true;
  // Checks discarded and received messages alike. Drops may leave gaps, so serials need only rise,
  // and the index must still match: serial 57 belongs to index 7. Starting from -1 lets serial 0
  // pass.
  auto take = [&](const EngineMessage& m) {
    const auto serial = static_cast<int64_t>(m.plain_value());
    in_order = in_order && serial > last_serial && m.index == serial % PARAMS;
    last_serial = serial;
  };
  std::thread consumer([&] {
    for (;;) {
      // Read before draining, not after. If it were read afterwards, a message sent between the
      // drain and the read could be left behind when the loop ends.
      const bool finished = done.load(std::memory_order_acquire);
      // The same steps the shell's link takes: on resync, discard the ring and take
      // every value from the shared words; then drain.
      if (end.take_resync()) {
        ++resyncs;
        // The ring is emptied before the words are read. In the opposite order, a value sent in
        // between could be discarded after its word had already been copied.
        while (auto m = end.pop()) {
          take(*m);
          ++discarded;
        }
        for (size_t i = 0; i < PARAMS; ++i)
          end.set_local(i, end.ui_value(i));
      }
      while (auto m = end.pop()) {
        take(*m);
        end.set_local(m->index, m->plain_value());
        if (++received % 512 == 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
      }
      if (finished)
        break;
    }
  });
  // The counters and the local values are plain variables, so they may be read here only once the
  // threads have been joined.
  producer.join();
  consumer.join();

  const uint64_t dropped = ends.ui.shared().dropped.load();
  EXPECT_TRUE(in_order) << "messages must come out in the order they went in";
  EXPECT_EQ(received + discarded + dropped, SENT) << "every message is taken or counted as dropped";
  EXPECT_GT(dropped, 0u) << "the test should have overflowed the ring";
  EXPECT_GT(resyncs, 0u);
  for (size_t i = 0; i < PARAMS; ++i) {
    // The final serial for index 3 is 200000 - 10 + 3 = 199993. It must arrive even if its message
    // was dropped, in that case through a resync.
    const uint32_t last = SENT - PARAMS + static_cast<uint32_t>(i);
    EXPECT_EQ(end.local(i), static_cast<float>(last)) << "index " << i;
  }
}

TEST(BridgeStress, ALoadNeverDropsAnEditPostedAfterIt) {
  // The editor loads a set before every serial that is 50 modulo 97 and posts serials in
  // between; the audio side drains concurrently as the shell does. Dropped messages must
  // be exactly those before a load: whenever the received serials jump, they land on a
  // load's serial, and the last edit always arrives. The ring holds every message, so
  // nothing overflows and only loads can drop.
  constexpr uint32_t SENT = 2000;
  auto is_load_point = [](uint32_t serial) { return serial % 97 == 50; };
  for (int round = 0; round < 200; ++round) {
    BridgeEnds ends = bridge_with_frame(std::vector<float>(PARAMS, 0.0f), 4096, 0);
    std::atomic<bool> done{false};
    std::thread editor([&] {
      const std::vector<float> set(PARAMS, -1.0f);
      for (uint32_t k = 0; k < SENT; ++k) {
        if (is_load_point(k)) ends.ui.load(set);
        ends.ui.send(EngineMessage::value(k % PARAMS, static_cast<float>(k)));
      }
      done.store(true, std::memory_order_release);
    });

    EngineEnd& end = ends.engine;
    int64_t last = -1;
    bool jumps_land_on_loads = true;
    for (;;) {
      const bool finished = done.load(std::memory_order_acquire);
      if (end.take_load_all()) end.discard_before_load();
      while (const auto m = end.pop()) {
        const auto serial = static_cast<int64_t>(m->plain_value());
        if (serial != last + 1 && !is_load_point(static_cast<uint32_t>(serial))) jumps_land_on_loads = false;
        last = serial;
      }
      if (finished && !end.shared().load_all.load(std::memory_order_acquire)) break;
    }
    editor.join();

    SCOPED_TRACE(round);
    ASSERT_TRUE(jumps_land_on_loads) << "a message posted after a load was dropped";
    ASSERT_EQ(last, int64_t{SENT - 1}) << "the last edit must arrive";
    ASSERT_EQ(ends.ui.shared().dropped.load(), 0u);
  }
}

TEST(BridgeStress, HostValuesArriveCoalescedAndNeverGoBack) {
  constexpr size_t N = 71;  // two dirty words
  constexpr uint32_t PUBLISHED = 100000;
  BridgeEnds ends = bridge_with_frame(std::vector<float>(N, -1.0f), 16, 0);
  std::atomic<bool> done{false};

  std::thread audio([&] {
    for (uint32_t k = 0; k < PUBLISHED; ++k) {
      ends.engine.publish_host(k % N, static_cast<float>(k));
    }
    done.store(true, std::memory_order_release);
  });

  // Coalescing may skip values, so the poller tracks only that an index never goes back to an
  // older one; seeing the same value twice is allowed.
  struct Seen {
    std::array<float, N> latest;
    bool monotonic = true;
  } seen;
  seen.latest.fill(-1.0f);
  auto record = [](void* context, uint32_t index, float value) {
    auto* s = static_cast<Seen*>(context);
    s->monotonic = s->monotonic && value >= s->latest[index];
    s->latest[index] = value;
  };
  for (;;) {
    // Sampled before the poll, so the pass that sees true still collects whatever was published
    // last.
    const bool finished = done.load(std::memory_order_acquire);
    ends.ui.poll_host(&seen, record);
    if (finished)
      break;
  }
  audio.join();

  EXPECT_TRUE(seen.monotonic);
  for (size_t i = 0; i < N; ++i) {
    // The largest k below 100000 with k % 71 == i. For i = 0, 99999 % 71 is 31, giving 99968; for
    // i = 31 it is 99999 itself.
    const uint32_t last = PUBLISHED - 1 - static_cast<uint32_t>((PUBLISHED - 1 - i) % N);
    EXPECT_EQ(seen.latest[i], static_cast<float>(last)) << "index " << i;
  }
}

TEST(BridgeStress, FramesAreNeverTornAndPeaksNeverExceedTheSignal) {
  constexpr uint32_t FRAME = 64;
  constexpr uint32_t FRAMES = 20000;
  auto [tap, reader] = telemetry_with_frame(FRAME);
  std::atomic<bool> done{false};

  std::thread audio([&, &tap = tap] {
    std::vector<uint32_t> data(FRAME);
    std::vector<float> left(32), right(32);
    // Counting from 1 keeps every frame above the reader's initial `last` of 0.
    for (uint32_t k = 1; k <= FRAMES; ++k) {
      // Frame k is 1 + k % FRAME words, each holding k.
      std::fill(data.begin(), data.end(), k);
      // The length depends on k as well: k = 63 fills all 64 words and k = 64 writes one. A length
      // from one frame with words from another is caught too.
      tap.write_frame(std::span(data).first(1 + k % FRAME));
      std::fill(left.begin(), left.end(), static_cast<float>(k % 7) * 0.1f);
      std::fill(right.begin(), right.end(), -0.6f);
      const float* channels[] = {left.data(), right.data()};
      tap.write_block(channels, 2, 32, nullptr);
    }
    done.store(true, std::memory_order_release);
  });

  uint32_t last = 0;
  uint64_t frames_seen = 0;
  bool consistent = true;
  bool peaks_bounded = true;
  std::array<float, TelemetryLayout::SCOPE_LEN> scope{};
  for (;;) {
    const bool finished = done.load(std::memory_order_acquire);
    if (reader.poll_frame()) {
      auto frame = reader.frame();
      // An empty frame becomes k = 0, which fails k > last and so counts as inconsistent.
      const uint32_t k = frame.empty() ? 0 : frame[0];
      consistent = consistent && k > last && frame.size() == 1 + k % FRAME &&
                   std::all_of(frame.begin(), frame.end(), [k](uint32_t w) { return w == k; });
      last = k;
      ++frames_seen;
    }
    Peaks peaks = reader.take_peaks();
    // Left peaks at 6 * 0.1f, a computed product that gets a little slack for rounding; right is
    // the literal 0.6f in magnitude and gets none.
    peaks_bounded = peaks_bounded && peaks.values[0] <= 0.6f + 1e-6f && peaks.values[1] <= 0.6f;
    // The samples are not checked; the call makes scope reads overlap with write_block on the
    // other thread.
    reader.scope(scope);
    if (finished)
      break;
  }
  audio.join();
  EXPECT_EQ(last, FRAMES) << "the last frame is the one left to read";
  EXPECT_TRUE(consistent) << "a frame mixed words of two publications";
  EXPECT_TRUE(peaks_bounded);
  EXPECT_GT(frames_seen, 0u);
}

}  // namespace stress_test
}  // namespace orvane::bridge
