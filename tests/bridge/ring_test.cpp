#include "bridge/ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvane::bridge {
namespace ring_test {

TEST(Ring, HoldsExactlyItsCapacityAndKeepsOrderAcrossTheWrap) {
  for (size_t capacity : {1u, 3u, 1024u}) {
    SCOPED_TRACE(capacity);
    auto [producer, consumer] = make_ring<uint32_t>(capacity);
    uint32_t next_in = 0;
    uint32_t next_out = 0;
    // Several fill-and-drain rounds of uneven sizes move the counters across the end
    // of the slot array many times.
    for (int round = 0; round < 5; ++round) {
      // The difference of the two counters is the number of items held. With capacity 3, the first
      // round pushes 3 and pops 2, and later rounds push 2 and pop 2, so the start position keeps
      // shifting.
      while (next_in - next_out < capacity) {
        ASSERT_TRUE(producer.push(next_in++));
      }
      // 999999 is larger than any serial pushed here, so if it were stored after all, a later pop
      // would expose it.
      EXPECT_FALSE(producer.push(999999)) << "one past the capacity must be refused";
      for (size_t k = 0; k < capacity / 2 + 1; ++k) {
        auto item = consumer.pop();
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(*item, next_out++);
      }
    }
    while (auto item = consumer.pop()) {
      EXPECT_EQ(*item, next_out++);
    }
    EXPECT_EQ(next_out, next_in);
    EXPECT_FALSE(consumer.pop().has_value());
  }
}

TEST(RingDeath, ZeroCapacityIsAProgrammingError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(make_ring<uint32_t>(0), "a ring needs a capacity of at least one item");
}

}  // namespace ring_test
}  // namespace orvane::bridge
