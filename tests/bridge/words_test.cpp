#include "bridge/words.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace orvane::bridge {
namespace words_test {

TEST(Words, ReadModifyWriteOperationsReturnThePreviousWord) {
  WordArray words = WordArray::zeroed(4);
  words.store(0, 5);
  EXPECT_EQ(words.swap(0, 9), 5u);
  // 9 | 0x10 sets one more bit and leaves 0x19, while the call itself returns the 9 from before.
  EXPECT_EQ(words.fetch_or(0, 0x10), 9u);
  EXPECT_EQ(words.load(0), 0x19u);
  words.store(1, 0xFFFFFFFFu);
  EXPECT_EQ(words.fetch_add(1, 2), 0xFFFFFFFFu);
  EXPECT_EQ(words.load(1), 1u) << "fetch_add wraps";

  struct Case {
    uint32_t current, desired;
    bool success;
    uint32_t after;
  };
  words.store(2, 7);
  // The word holds 7 at the start of each case, so expecting 3 fails and changes nothing, while
  // expecting 7 stores 8. Both report 7 as the previous word.
  for (const Case& c : {Case{3, 8, false, 7}, Case{7, 8, true, 8}}) {
    Exchanged result = words.compare_exchange(2, c.current, c.desired);
    EXPECT_EQ(result.success, c.success);
    EXPECT_EQ(result.previous, 7u);
    EXPECT_EQ(words.load(2), c.after);
    words.store(2, 7);
  }
}

TEST(Words, FetchMaxComparesUnsignedWords) {
  struct Case {
    uint32_t start, offered, after;
  };
  // The float rows work because non-negative floats sort like their bit patterns, which lets an
  // unsigned maximum keep a peak magnitude.
  const Case cases[] = {
      {1, 0x80000000u, 0x80000000u},  // would lose as a signed number
      {0x80000000u, 1, 0x80000000u},
      {float_bits(0.5f), float_bits(0.25f), float_bits(0.5f)},
      {float_bits(0.25f), float_bits(1.0f), float_bits(1.0f)},
  };
  WordArray words = WordArray::zeroed(1);
  for (const Case& c : cases) {
    words.store(0, c.start);
    EXPECT_EQ(words.fetch_max(0, c.offered), c.start);
    EXPECT_EQ(words.load(0), c.after);
  }
}

TEST(Words, CopiesOfAnArrayAndSlicesShareTheWords) {
  WordArray words = WordArray::from_floats(std::vector<float>{1.0f, -2.0f, 3.0f});
  WordArray copy = words;
  copy.store(1, float_bits(8.0f));
  std::array<uint32_t, 2> out{};
  words.load_range(1, out);
  EXPECT_EQ(bits_float(out[0]), 8.0f);
  EXPECT_EQ(bits_float(out[1]), 3.0f);

  std::array<std::atomic<uint32_t>, 2> storage{};
  WordSlice slice(storage);
  slice.store(1, 4);
  EXPECT_EQ(storage[1].load(), 4u);
  EXPECT_EQ(slice.len(), 2u);
  EXPECT_FALSE(slice.is_empty());
  EXPECT_TRUE(WordArray::zeroed(0).is_empty());
}

TEST(WordsDeath, AccessOutsideTheArrayIsAProgrammingError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WordArray words = WordArray::zeroed(3);
  std::array<uint32_t, 2> out{};
  EXPECT_DEATH(words.load(3), "shared word index out of range");
  EXPECT_DEATH(words.fetch_max(3, 1), "shared word index out of range");
  // Starting at 2, two words would end at 4, one past the three available. The next check shows
  // that an empty range is refused as well when its start lies beyond the end.
  EXPECT_DEATH(words.load_range(2, out), "shared word range out of range");
  EXPECT_DEATH(words.load_range(4, std::span(out).first(0)), "shared word range out of range");
}

}  // namespace words_test
}  // namespace orvane::bridge
