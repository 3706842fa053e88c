#pragma once
// Undo and redo history. An entry is the set of parameter changes one user action made: a
// closed drag, a reset, or a whole preset load collected as a group.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace orvane::model {

/// One parameter's move from `before` to `after`.
struct Change {
  uint32_t index = 0;
  float before = 0.0f;
  float after = 0.0f;

  friend bool operator==(const Change&, const Change&) = default;
};

/// One undoable action: a non-empty list of changes in the order they were made.
using UndoEntry = std::vector<Change>;

/// The undo side (oldest first), the redo side (next to redo last) and an open group.
class UndoStack {
 public:
  /// The number of undo entries kept; older ones are forgotten.
  static constexpr size_t LIMIT = 100;

  /// Records a new action: clears redo and forgets the oldest entries beyond the limit.
  void push(UndoEntry entry);
  /// Starts collecting changes into one entry; an open group stays as it is.
  void begin_group();
  /// Pushes the collected changes as one entry; an empty group leaves no entry.
  void end_group();
  /// Adds a change to the open group, or pushes it as an entry of its own.
  void record(const Change& change);
  /// Forgets both undo and redo; an open group is left alone.
  void clear();

  /// Takes the newest undo entry and files a copy for redo; nothing when empty.
  std::optional<UndoEntry> take_undo();
  /// Takes the next redo entry and files a copy for undo, without trimming; nothing when empty.
  std::optional<UndoEntry> take_redo();

  /// The undo entries, oldest first.
  const std::deque<UndoEntry>& undo_entries() const { return undo_; }
  /// The redo entries, the next to redo last.
  const std::vector<UndoEntry>& redo_entries() const { return redo_; }

 private:
  std::deque<UndoEntry> undo_;
  std::vector<UndoEntry> redo_;
  std::optional<std::vector<Change>> group_;
};

}  // namespace orvane::model
