/*
 * Keeps undo and redo as two stacks that entries move between, while new changes enter through
 * push, either directly or collected in a group first.
 */
#include "model/undo.h"

#include <utility>

namespace orvane::model {

void UndoStack::push(UndoEntry entry) {
  redo_.clear();
  undo_.push_back(std::move(entry));
  while (undo_.size() > LIMIT) {
    undo_.pop_front();
  }
}

void UndoStack::begin_group() {
  if (!group_) {
    group_.emplace();
  }
}

void UndoStack::end_group() {
  if (!group_) {
    return;
  }
  // Moving the list out leaves the optional engaged, so the reset is what closes the group.
  std::vector<Change> changes = std::move(*group_);
  group_.reset();
  if (!changes.empty()) {
    push(std::move(changes));
  }
}

void UndoStack::record(const Change& change) {
  if (group_) {
    group_->push_back(change);
  } else {
    push(UndoEntry{change});
  }
}

void UndoStack::clear() {
  undo_.clear();
  redo_.clear();
}

std::optional<UndoEntry> UndoStack::take_undo() {
  if (undo_.empty()) {
    return std::nullopt;
  }
  UndoEntry entry = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(entry);
  return entry;
}

std::optional<UndoEntry> UndoStack::take_redo() {
  if (redo_.empty()) {
    return std::nullopt;
  }
  UndoEntry entry = std::move(redo_.back());
  redo_.pop_back();
  // Appends directly because push would clear the redo entries still waiting.
  undo_.push_back(entry);
  return entry;
}

}  // namespace orvane::model
