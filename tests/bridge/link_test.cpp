#include "bridge/link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/native.h"
#include "bridge/side.h"

namespace orvane::bridge {
namespace link_test {

// Consecutive values make a misplaced word visible: ramp(4, 10) gives 10, 11, 12, 13. A count of 0
// gives an empty vector, which the load test uses.
std::vector<float> ramp(size_t n, float start) {
  std::vector<float> values(n);
  for (size_t i = 0; i < n; ++i) {
    values[i] = start + static_cast<float>(i);
  }
  return values;
}

// The callback captures nothing and gets the vector through the void pointer, so the type in the
// cast must stay exactly that of `seen`. Entries are kept in the order they are reported, which
// lets callers check the order too.
std::vector<std::pair<uint32_t, float>> poll_all(EngineLink& link) {
  std::vector<std::pair<uint32_t, float>> seen;
  link.poll_host(&seen, [](void* context, uint32_t index, float value) {
    static_cast<std::vector<std::pair<uint32_t, float>>*>(context)->emplace_back(index, value);
  });
  return seen;
}

// The defaults start at 0.5 so that none of them is zero, and a word that was never initialised to
// its default cannot pass for one.
TEST(Bridge, StartsAtTheDefaultsWithNothingPending) {
  const std::vector<float> defaults = ramp(10, 0.5f);
  BridgeEnds ends = bridge_with_frame(defaults, 1024, 0);
  const native::Shared& s = ends.ui.shared();
  for (size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(bits_float(s.ui_values.load(i)), defaults[i]);
    EXPECT_EQ(bits_float(s.host_values.load(i)), defaults[i]);
    EXPECT_EQ(ends.engine.local(i), defaults[i]);
    EXPECT_EQ(ends.engine.seed(i), defaults[i]);
  }
  EXPECT_TRUE(poll_all(ends.ui).empty());
  EXPECT_FALSE(ends.engine.pop().has_value());
  EXPECT_FALSE(ends.engine.take_resync());
  EXPECT_FALSE(ends.engine.take_load_all());
  EXPECT_EQ(s.dropped.load(), 0u);
  // The third argument of bridge_with_frame above was 0, and it comes back here as the frame
  // capacity.
  EXPECT_EQ(ends.ui.telemetry()->frame_capacity(), 0u);

  // The editor holds its end boxed behind the interface; the ends stay connected.
  std::unique_ptr<EngineLink> boxed = std::make_unique<UiLink>(std::move(ends.ui));
  boxed->send(EngineMessage::value(0, 9.0f));
  EXPECT_EQ(ends.engine.pop()->plain_value(), 9.0f);
}

TEST(Bridge, OverflowDropsTheMessageButKeepsItsValue) {
  BridgeEnds ends = bridge_with_frame(ramp(10, 0.0f), 1024, 0);
  // Nothing is popped during this loop, so 1024 messages fill the ring and the last send finds no
  // room.
  for (uint32_t k = 0; k < 1025; ++k) {
    ends.ui.send(EngineMessage::value(k % 10, static_cast<float>(k)));
  }
  const native::Shared& s = ends.ui.shared();
  EXPECT_EQ(s.dropped.load(), 1u);
  // The 1025th message (k = 1024, index 4) is the lost one; its value is still readable.
  EXPECT_EQ(ends.engine.ui_value(4), 1024.0f);
  EXPECT_TRUE(ends.engine.take_resync());
  EXPECT_FALSE(ends.engine.take_resync()) << "taking the flag clears it";

  uint32_t k = 0;
  // The survivors must be serials 0 to 1023 without a gap, so k alone predicts both the index and
  // the value of the next message.
  while (auto message = ends.engine.pop()) {
    EXPECT_EQ(message->kind, MessageKind::Value);
    EXPECT_EQ(message->index, k % 10);
    EXPECT_EQ(message->plain_value(), static_cast<float>(k));
    ++k;
  }
  EXPECT_EQ(k, 1024u);

  // Once drained the ring takes messages again without counting drops.
  ends.ui.send(EngineMessage::begin(2));
  EXPECT_EQ(s.dropped.load(), 1u);
  EXPECT_FALSE(ends.engine.take_resync());
}

TEST(Bridge, OnlyValueMessagesTouchTheValueWords) {
  // A ring of 8 has room for all six messages, so a drop cannot disturb the comparison below.
  BridgeEnds ends = bridge_with_frame(ramp(4, 0.0f), 8, 0);
  const EngineMessage sent[] = {
      EngineMessage::begin(1),        EngineMessage::value(1, -3.5f), EngineMessage::end(1),
      EngineMessage::page(7, 0x1234), EngineMessage::preset_marker(), EngineMessage::stop(),
  };
  for (const EngineMessage& m : sent) {
    ends.ui.send(m);
  }
  EXPECT_EQ(ends.engine.ui_value(1), -3.5f);
  // The defaults equal their own index, so an untouched word i still reads i; -3.5 matches none of
  // them.
  for (size_t i : {0u, 2u, 3u}) {
    EXPECT_EQ(ends.engine.ui_value(i), static_cast<float>(i));
  }
  // All four fields are compared for each kind, the value as raw bits, so the check does not
  // depend on what a kind uses them for.
  for (const EngineMessage& m : sent) {
    auto got = ends.engine.pop();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->kind, m.kind);
    EXPECT_EQ(got->index, m.index);
    EXPECT_EQ(got->value_bits, m.value_bits);
    EXPECT_EQ(got->group, m.group);
  }
}

// Publishing order and reporting order differ on purpose: 70 is published before 1 yet reported
// after it. Indices 63 and 64 lie on either side of a 64-bit boundary, where a slip in the bit
// arithmetic would show up.
TEST(Bridge, PollHostCoalescesPerIndexInIndexOrder) {
  struct Case {
    const char* name;
    size_t n;
    std::vector<std::pair<size_t, float>> published;
    std::vector<std::pair<uint32_t, float>> expected;
  };
  const Case cases[] = {
      {"latest of two for one index", 10, {{3, 1.0f}, {3, 2.0f}}, {{3, 2.0f}}},
      {"lowest index first across words", 71, {{70, 7.0f}, {1, 1.0f}}, {{1, 1.0f}, {70, 7.0f}}},
      {"bit 63 and bit 64",
       128,
       {{64, 4.0f}, {63, 3.0f}, {127, 9.0f}},
       {{63, 3.0f}, {64, 4.0f}, {127, 9.0f}}},
      {"nothing published", 10, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeEnds ends = bridge_with_frame(std::vector<float>(c.n, 0.0f), 16, 0);
    for (auto [index, value] : c.published) {
      ends.engine.publish_host(index, value);
      // The engine's own copy changes at once, before the UI end has polled.
      EXPECT_EQ(ends.engine.local(index), value);
    }
    EXPECT_EQ(poll_all(ends.ui), c.expected);
    EXPECT_TRUE(poll_all(ends.ui).empty()) << "a change is reported once";
  }
}

// While the load flag is pending, seed reads the loaded set; once it is taken, seed reads the
// engine's local values again. Index 2 therefore goes from 102 to 42, the host value published
// before the load, and index 3 from 103 back to its default 3.
TEST(Bridge, SeedFollowsALoadedSetUntilTheFlagIsTaken) {
  BridgeEnds ends = bridge_with_frame(ramp(10, 0.0f), 16, 0);
  ends.engine.publish_host(2, 42.0f);
  const std::vector<float> loaded = ramp(10, 100.0f);
  ends.ui.load(loaded);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(ends.engine.seed(i), loaded[i]);
  }
  EXPECT_TRUE(ends.engine.take_load_all());
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(ends.engine.seed(i), i == 2 ? 42.0f : static_cast<float>(i));
  }
}

TEST(Bridge, LoadCopiesAtMostTheParameterCount) {
  struct Case {
    size_t given;
    std::vector<float> expected;
  };
  // Loaded values start at 10; defaults are 0, 1, 2, 3.
  const Case cases[] = {
      {6, {10.0f, 11.0f, 12.0f, 13.0f}},
      {4, {10.0f, 11.0f, 12.0f, 13.0f}},
      {2, {10.0f, 11.0f, 2.0f, 3.0f}},
      {0, {0.0f, 1.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    BridgeEnds ends = bridge_with_frame(ramp(4, 0.0f), 16, 0);
    // With 6 values given, 14 and 15 have no parameter and are ignored; with 2 given, indices 2
    // and 3 keep their defaults.
    ends.ui.load(ramp(c.given, 10.0f));
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(ends.engine.ui_value(i), c.expected[i]);
    }
    // The flag is raised even by an empty load, so it says that a load happened, not that a value
    // changed.
    EXPECT_TRUE(ends.engine.take_load_all());
  }
}

TEST(Bridge, ALoadDropsOnlyTheMessagesPostedBeforeIt) {
  // A script of editor and audio-side steps: 'v' posts the next serial as a value, 'L'
  // loads a complete set, 'p' lets the audio side take one message as an earlier drain
  // would (so the ring's positions wrap). Then the audio side drains as the shell does:
  // take the flag, drop what the load replaced, take the rest.
  struct Case {
    const char* name;
    std::string script;
    std::vector<float> kept;
  };
  const Case cases[] = {
      {"edits on both sides of a load", "vvvLvv", {3.0f, 4.0f}},
      {"a load into an empty ring", "Lvv", {0.0f, 1.0f}},
      {"nothing after the load", "vvL", {}},
      {"two loads before one drain", "vLvLv", {2.0f}},
      {"positions that wrap the ring",
       std::string(12, 'v') + std::string(12, 'p') + std::string(6, 'v') + "L" + std::string(6, 'v'),
       {18.0f, 19.0f, 20.0f, 21.0f, 22.0f, 23.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeEnds ends = bridge_with_frame(ramp(4, 0.0f), 16, 0);
    float serial = 0.0f;
    for (const char step : c.script) {
      if (step == 'v') ends.ui.send(EngineMessage::value(0, serial++));
      if (step == 'L') ends.ui.load(ramp(4, 100.0f));
      if (step == 'p') {
        ASSERT_TRUE(ends.engine.pop().has_value());
      }
    }
    ASSERT_TRUE(ends.engine.take_load_all());
    ends.engine.discard_before_load();
    std::vector<float> kept;
    while (const auto m = ends.engine.pop()) kept.push_back(m->plain_value());
    EXPECT_EQ(kept, c.kept);
  }
}

// Index 4 is the first one past a table of 4. Each death statement runs in a child process, so the
// ends in this process stay usable for the next one. The expected texts differ because the engine
// calls check a parameter index while send fails on the shared word.
TEST(BridgeDeath, IndicesBeyondTheTableAreProgrammingErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  BridgeEnds ends = bridge_with_frame(ramp(4, 0.0f), 16, 0);
  EXPECT_DEATH(ends.engine.publish_host(4, 1.0f), "parameter index out of range");
  EXPECT_DEATH(ends.engine.seed(4), "parameter index out of range");
  EXPECT_DEATH(ends.ui.send(EngineMessage::value(4, 1.0f)), "shared word index out of range");
}

}  // namespace link_test
}  // namespace orvane::bridge
