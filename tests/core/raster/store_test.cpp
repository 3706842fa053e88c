#include "core/raster/store.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace orvane::core {
namespace {

TEST(Store, QueuesEachWantedKeyOnceInTheOrderFirstAsked) {
  Store store;
  for (const char* key : {"b", "a", "b", "c", "a"}) store.want(key);
  EXPECT_EQ(store.want_queue(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(Store, LookupSharesThePublishedBlock) {
  Store store;
  EXPECT_FALSE(store.lookup("plate").has_value());
  EXPECT_FALSE(store.contains("plate"));
  EXPECT_EQ(store.generation(), 0u);

  store.publish("plate", Bytes::shared({1, 2, 3}));
  EXPECT_EQ(store.generation(), 1u);
  const auto first = store.lookup("plate");
  const auto second = store.lookup("plate");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->span().data(), second->span().data());
  EXPECT_EQ(std::vector<uint8_t>(first->span().begin(), first->span().end()), (std::vector<uint8_t>{1, 2, 3}));

  store.publish("plate", Bytes::shared({4}));
  EXPECT_EQ(store.generation(), 2u);
  EXPECT_EQ(store.lookup("plate")->size(), 1u);
  EXPECT_EQ(first->size(), 3u) << "bytes handed out stay alive after they are replaced";
}

TEST(Store, BorrowedBytesAreTheCallersOwn) {
  static constexpr uint8_t DATA[] = {7, 8};
  const Bytes bytes = Bytes::borrowed(DATA);
  EXPECT_EQ(bytes.span().data(), DATA);
  EXPECT_EQ(bytes.size(), 2u);
}

TEST(Store, EveryThreadHasItsOwn) {
  STORE.borrow_mut()->publish("here", Bytes::shared({1}));
  bool seen_elsewhere = true;
  uint64_t generation_elsewhere = 1;
  std::thread([&] {
    seen_elsewhere = STORE.borrow()->contains("here");
    generation_elsewhere = STORE.borrow()->generation();
  }).join();
  EXPECT_FALSE(seen_elsewhere);
  EXPECT_EQ(generation_elsewhere, 0u);
  EXPECT_TRUE(STORE.borrow()->contains("here"));
}

}  // namespace
}  // namespace orvane::core
