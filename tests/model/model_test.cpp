#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/test_table.h"

namespace orvane::model {
namespace {

using testing::LEVEL;
using testing::MODE;
using testing::PAN;
using testing::POWER;
using testing::TABLE;

constexpr auto ED = EditOrigin::Editor;
constexpr auto HIS = EditOrigin::History;

LogEntry value(EditOrigin o, uint32_t i, float v) { return {LogKind::Value, o, i, v}; }
LogEntry begin(EditOrigin o, uint32_t i) { return {LogKind::Begin, o, i, 0.0f}; }
LogEntry end(EditOrigin o, uint32_t i) { return {LogKind::End, o, i, 0.0f}; }

// Everything logged since the last call.
struct Reader {
  const Model& model;
  // Declared after model because its initializer reads it. Starting at the end hides what was
  // logged before the Reader was made.
  uint64_t cursor = model.log().end();

  std::vector<LogEntry> take() {
    std::vector<LogEntry> out;
    for (const LogEntry& e : model.log().read(cursor)) out.push_back(e);
    return out;
  }
};

// One complete editor gesture moving `index` to `v`.
void drag_to(Model& model, uint32_t index, float v) {
  Edit edit = model.edit(ED);
  edit.begin(index);
  edit.set(index, v);
  edit.end(index);
}

TEST(Model, StartsAtClampedDefaults) {
  const Model model(TABLE);
  EXPECT_EQ(std::vector<float>(model.values().begin(), model.values().end()),
            (std::vector<float>{5.0f, 0.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(model.log().end(), 0u);
  EXPECT_FALSE(model.any_gesture_open());
}

TEST(Model, SetLogsOnlyRealChangesOfTheClampedValue) {
  Model model(TABLE);
  Reader log{model};
  Edit edit = model.edit(EditOrigin::Host);
  edit.set(LEVEL, 50.0f);                                   // clamps to 10
  edit.set(LEVEL, 11.0f);                                   // clamps to the current 10
  edit.set(MODE, 1.6f);                                     // rounds to 2
  edit.set(MODE, 2.4f);                                     // rounds to the current 2
  // NaN compares unequal to every number, so a plain test for change would take it as new; Pan
  // must stay 0 with no entry.
  edit.set(PAN, std::numeric_limits<float>::quiet_NaN());  // never stored
  // A quarter of Level's range, 0 to 10, is 2.5.
  edit.set_normalized(LEVEL, 0.25f);
  EXPECT_EQ(log.take(), (std::vector<LogEntry>{value(EditOrigin::Host, LEVEL, 10.0f),
                                               value(EditOrigin::Host, MODE, 2.0f),
                                               value(EditOrigin::Host, LEVEL, 2.5f)}));
  EXPECT_EQ(model.value(PAN), 0.0f);
  EXPECT_TRUE(model.history().undo_entries().empty());
}

TEST(Model, GestureBackToItsStartLogsValuesButRecordsNoUndo) {
  Model model(TABLE);
  Reader log{model};
  Edit edit = model.edit(ED);
  edit.begin(LEVEL);
  edit.set(LEVEL, 7.0f);
  // If this begin moved the start to 7, the gesture would end as a change from 7 to 5 and be
  // undoable.
  edit.begin(LEVEL);  // a second begin neither nests nor moves the start
  edit.set(LEVEL, 5.0f);
  edit.end(LEVEL);
  edit.end(LEVEL);  // already closed
  EXPECT_EQ(log.take(), (std::vector<LogEntry>{begin(ED, LEVEL), value(ED, LEVEL, 7.0f),
                                               value(ED, LEVEL, 5.0f), end(ED, LEVEL)}));
  EXPECT_FALSE(model.undo());
}

TEST(Model, OnlyEditorGesturesBecomeUndoable) {
  Model model(TABLE);
  for (EditOrigin origin : {EditOrigin::Host, EditOrigin::History}) {
    Edit edit = model.edit(origin);
    edit.begin(LEVEL);
    // Adding 1 makes a real change each time, so the empty history is due to the origin and not to
    // an unchanged value.
    edit.set(LEVEL, model.value(LEVEL) + 1.0f);
    edit.end(LEVEL);
  }
  EXPECT_TRUE(model.history().undo_entries().empty());
  // The gesture's opener decides, not whoever closes it.
  model.edit(ED).begin(LEVEL);
  model.edit(EditOrigin::Host).set(LEVEL, 1.0f);
  model.edit(EditOrigin::Host).end(LEVEL);
  EXPECT_EQ(model.history().undo_entries().size(), 1u);
}

TEST(Model, UndoIsRefusedWhileAGestureIsOpen) {
  Model model(TABLE);
  drag_to(model, LEVEL, 8.0f);
  Edit edit = model.edit(ED);
  edit.begin(PAN);
  edit.set(PAN, 0.5f);
  Reader log{model};
  EXPECT_FALSE(model.undo());
  EXPECT_FALSE(model.redo());
  EXPECT_TRUE(log.take().empty());
  EXPECT_EQ(model.value(LEVEL), 8.0f);
  edit.end(PAN);
  // With the gesture closed, its change from 0 to 0.5 is the newest entry, so Pan goes back and
  // Level's earlier edit stays.
  EXPECT_TRUE(model.undo());
  EXPECT_EQ(model.value(PAN), 0.0f);
  EXPECT_EQ(model.value(LEVEL), 8.0f);
}

TEST(Model, KeepsTheNewestHundredEdits) {
  Model model(TABLE);
  // Consecutive values differ, also from 9.5 to 0.5 at i = 10, and stay within Level's range; a
  // repeated value would leave an edit without an entry and spoil the count. i = 1 gives 1.5.
  for (int i = 1; i <= 101; ++i) drag_to(model, LEVEL, static_cast<float>(i % 10) + 0.5f);
  int undone = 0;
  while (model.undo()) ++undone;
  EXPECT_EQ(undone, 100);
  // The first edit (from the default 5) is forgotten: the value stops at its result.
  EXPECT_EQ(model.value(LEVEL), 1.5f);
}

TEST(Model, RedoRestoresAndANewEditClearsIt) {
  Model model(TABLE);
  drag_to(model, LEVEL, 8.0f);
  drag_to(model, LEVEL, 9.0f);
  ASSERT_TRUE(model.undo());
  EXPECT_EQ(model.value(LEVEL), 8.0f);
  ASSERT_TRUE(model.redo());
  EXPECT_EQ(model.value(LEVEL), 9.0f);
  EXPECT_EQ(model.history().undo_entries().size(), 2u);
  EXPECT_TRUE(model.history().redo_entries().empty());

  ASSERT_TRUE(model.undo());
  // The undone step to 9 is waiting for redo; an edit to another param is enough to drop it.
  drag_to(model, PAN, -0.5f);
  EXPECT_FALSE(model.redo());
  EXPECT_EQ(model.value(LEVEL), 8.0f);
}

TEST(Model, GroupedLoadUndoesAsOneEntryInReverseOrder) {
  Model model(TABLE);
  const float preset[] = {7.0f, 0.0f, 1.0f, 2.0f, 0.0f};  // PAN and STEPS unchanged
  Reader log{model};
  model.edit(ED).group(preset);
  // Three params change, with a Begin, a Value and an End for each.
  EXPECT_EQ(log.take().size(), 9u);
  ASSERT_EQ(model.history().undo_entries().size(), 1u);
  // Each part holds the index, the old value and the new value.
  EXPECT_EQ(model.history().undo_entries().back(),
            (UndoEntry{{LEVEL, 5.0f, 7.0f}, {POWER, 0.0f, 1.0f}, {MODE, 1.0f, 2.0f}}));

  ASSERT_TRUE(model.undo());
  EXPECT_EQ(log.take(), (std::vector<LogEntry>{
                            begin(HIS, MODE), value(HIS, MODE, 1.0f), end(HIS, MODE),
                            begin(HIS, POWER), value(HIS, POWER, 0.0f), end(HIS, POWER),
                            begin(HIS, LEVEL), value(HIS, LEVEL, 5.0f), end(HIS, LEVEL)}));
  EXPECT_TRUE(model.history().undo_entries().empty());

  // Loading values equal to the current ones leaves no entry at all.
  const std::vector<float> same(model.values().begin(), model.values().end());
  model.edit(ED).group(same);
  EXPECT_TRUE(log.take().empty());
  EXPECT_TRUE(model.history().undo_entries().empty());
}

TEST(Model, ResetIsOneUndoableChangeAndEndsAnOpenGesture) {
  Model model(TABLE);
  Edit edit = model.edit(ED);
  edit.begin(LEVEL);
  edit.set(LEVEL, 9.0f);
  Reader log{model};
  edit.reset(LEVEL);
  EXPECT_EQ(log.take(), (std::vector<LogEntry>{value(ED, LEVEL, 5.0f), end(ED, LEVEL)}));
  EXPECT_FALSE(model.any_gesture_open());
  EXPECT_TRUE(model.history().undo_entries().empty());  // 5 -> 9 -> 5

  drag_to(model, LEVEL, 2.0f);
  edit.reset(LEVEL);
  // The newest entry is the reset from 2 to 5. Had the reset gone unrecorded, this would undo the
  // drag instead and give 5.
  ASSERT_TRUE(model.undo());
  EXPECT_EQ(model.value(LEVEL), 2.0f);
}

}  // namespace
}  // namespace orvane::model
