#include "model/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane::model {
namespace log_test {

LogEntry value_entry(uint32_t index) { return {LogKind::Value, EditOrigin::Editor, index, 0.0f}; }

// Fills positions 0..end-1, entry i carrying index i, then drops everything below `base`.
EventLog log_holding(uint64_t base, uint64_t end) {
  EventLog log;
  for (uint64_t i = 0; i < end; ++i) log.push(value_entry(static_cast<uint32_t>(i)));
  const uint64_t cursors[] = {base};
  // Positions survive compaction: log_holding(3, 12) holds 3 to 11, with base 3 and end 12.
  log.compact(cursors);
  return log;
}

std::vector<uint32_t> indices(const LogRuns& runs) {
  std::vector<uint32_t> out;
  for (const LogEntry& e : runs) out.push_back(e.index);
  return out;
}

std::vector<uint32_t> range(uint32_t from, uint32_t to) {
  std::vector<uint32_t> out;
  for (uint32_t i = from; i < to; ++i) out.push_back(i);
  return out;
}

TEST(EventLog, ReadFromCursorClampsToHeldEntriesAndMovesCursorToEnd) {
  struct Case {
    const char* name;
    uint64_t cursor;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"before base reads from the oldest held", 1, range(3, 12)},
      {"at base reads all", 3, range(3, 12)},
      {"in the middle", 9, range(9, 12)},
      {"at the end reads nothing", 12, {}},
      {"past the end reads nothing", 40, {}},
  };
  const EventLog log = log_holding(3, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t cursor = c.cursor;
    EXPECT_EQ(indices(log.read(cursor)), c.expected);
    EXPECT_EQ(cursor, 12u);
  }
}

TEST(EventLog, CompactDropsOnlyWhatEveryReaderPassed) {
  struct Case {
    const char* name;
    std::vector<uint64_t> cursors;
    uint64_t base;
  };
  // A cursor of 1 cannot bring back dropped entries, and 50 is cut to the end, 12, so that base
  // does not pass end.
  const Case cases[] = {
      {"smallest cursor wins", {9, 5}, 5},
      {"no readers keeps everything", {}, 3},
      {"a cursor below base drops nothing", {1, 9}, 3},
      {"cursors past the end drop all held", {50}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog log = log_holding(3, 12);
    log.compact(c.cursors);
    EXPECT_EQ(log.base(), c.base);
    EXPECT_EQ(log.end(), 12u);
    uint64_t cursor = 0;
    EXPECT_EQ(indices(log.read(cursor)), range(static_cast<uint32_t>(c.base), 12));
  }
}

TEST(EventLog, KeepsAppendOrderAcrossWrapAndGrowth) {
  EventLog log;
  uint64_t reader = 0;
  uint32_t next = 0;
  std::vector<uint32_t> seen;
  bool wrapped = false;
  // A second reader lags 50 entries behind, so the live window never empties: it walks
  // round the ring and then outgrows it while wrapped.
  for (uint32_t batch : {200u, 150u, 180u, 90u, 700u, 3u}) {
    for (uint32_t i = 0; i < batch; ++i) log.push(value_entry(next++));
    const LogRuns runs = log.read(reader);
    wrapped = wrapped || !runs.second.empty();
    for (const LogEntry& e : runs) seen.push_back(e.index);
    // reader now equals the end, so reader - 50 is the smallest cursor and 50 entries stay live;
    // the batch of 700 raises that to 750. The first batch must be at least 50, or the unsigned
    // subtraction would wrap.
    const uint64_t cursors[] = {reader, reader - 50};
    log.compact(cursors);
    EXPECT_EQ(log.size(), 50u);
    EXPECT_EQ(log.at(reader - 1).index, next - 1);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(seen, range(0, next));
}

TEST(EventLog, EmptiedRingStartsAgainAtItsFirstSlot) {
  EventLog log = log_holding(0, 200);
  const uint64_t all[] = {200};
  log.compact(all);
  for (uint32_t i = 0; i < 100; ++i) log.push(value_entry(i));
  uint64_t cursor = 0;
  const LogRuns runs = log.read(cursor);
  // The new entries have positions 200 to 299 and indices 0 to 99. One run of 100 shows that they
  // do not straddle the end of the ring.
  EXPECT_EQ(runs.first.size(), 100u);
  EXPECT_TRUE(runs.second.empty());
  EXPECT_EQ(log.at(250).index, 50u);
}

}  // namespace log_test
}  // namespace orvane::model
