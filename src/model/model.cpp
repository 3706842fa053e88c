/*
 * Applies changes to parameter values through Edit, which clamps them, logs them and records
 * finished editor gestures for undo. A gesture runs from begin to end: begin saves the starting
 * value, set moves the value, and end compares the two. Undo and redo send stored values through
 * the same path under the History origin, so log readers see them like other changes.
 */
#include "model/model.h"

#include <bit>
#include <cmath>
#include <string>

#include "base/fatal.h"

namespace orvane::model {
namespace {

// Compares bits rather than numbers, so 0.0 and -0.0 count as different while a NaN equals an
// identical NaN.
bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

// The model keeps a span of the table rather than a copy, so the table must outlive it.
Model::Model(std::span<const ParamSpec> params)
    : gestures_(params.size()), params_(params) {
  values_.reserve(params.size());
  for (const ParamSpec& param_spec : params) {
    values_.push_back(param_spec.clamp(param_spec.default_value));
  }
}

Edit Model::edit(EditOrigin origin) { return Edit(*this, origin); }

size_t Model::checked(uint32_t index) const {
  if (index >= values_.size()) {
    base::fatal("parameter index " + std::to_string(index) + " is beyond the table of " +
          std::to_string(values_.size()) + " params; check the index before editing the model");
  }
  return index;
}

bool Model::any_gesture_open() const {
  for (const GestureSlot& slot : gestures_) {
    if (slot.open()) {
      return true;
    }
  }
  return false;
}

bool Model::undo() {
  if (any_gesture_open()) {
    return false;
  }
  const std::optional<UndoEntry> entry = history_.take_undo();
  if (!entry) {
    return false;
  }
  // Changes are undone last to first. If an entry holds 0.1 to 0.4 and then 0.4 to 0.9 for one
  // parameter, it ends at 0.1.
  for (auto change = entry->rbegin(); change != entry->rend(); ++change) {
    replay(change->index, change->before);
  }
  return true;
}

bool Model::redo() {
  if (any_gesture_open()) {
    return false;
  }
  const std::optional<UndoEntry> entry = history_.take_redo();
  if (!entry) {
    return false;
  }
  for (const Change& change : *entry) {
    replay(change.index, change.after);
  }
  return true;
}

void Model::replay(uint32_t index, float value) {
  // Relies on no gesture being open, which undo and redo check first. With an editor gesture open,
  // begin would leave its slot alone and end would record the replay as a new undo entry.
  Edit history(*this, EditOrigin::History);
  history.begin(index);
  history.set(index, value);
  history.end(index);
}

void Model::restart_gestures() {
  for (size_t i = 0; i < gestures_.size(); ++i) {
    if (gestures_[i].open()) {
      // If a drag began at 0.2 and the host then set 0.8, the undo entry must start from 0.8, not
      // from the replaced 0.2.
      gestures_[i].start = values_[i];
    }
  }
}

void Edit::begin(uint32_t index) {
  GestureSlot& slot = model_.gestures_[model_.checked(index)];
  if (slot.open()) {
    return;
  }
  slot.start = model_.values_[index];
  slot.origin = origin_;
  model_.log_.push({LogKind::Begin, origin_, index, 0.0f});
}

void Edit::store(uint32_t index, float clamped) {
  // A NaN would break the model's promise that every value lies in its range, and from
  // here it would travel on to the engine, the host and saved projects.
  if (std::isnan(clamped) || same_bits(clamped, model_.values_[index])) {
    return;
  }
  model_.values_[index] = clamped;
  model_.log_.push({LogKind::Value, origin_, index, clamped});
}

void Edit::set(uint32_t index, float value) {
  store(index, model_.param_spec(index).clamp(value));
}

void Edit::set_normalized(uint32_t index, float position) {
  const ParamSpec& param_spec = model_.param_spec(index);
  store(index, param_spec.clamp(param_spec.denormalize(position)));
}

void Edit::end(uint32_t index) {
  GestureSlot& slot = model_.gestures_[model_.checked(index)];
  if (!slot.open()) {
    return;
  }
  // The opener decides whether the gesture is undoable, while the log entry carries the origin of
  // the edit that closes it. It is copied because the reset empties the slot.
  const EditOrigin opened_by = *slot.origin;
  slot.origin.reset();
  model_.log_.push({LogKind::End, origin_, index, 0.0f});
  const float now = model_.values_[index];
  // Only the user's own gestures are undoable; host and history gestures replay values
  // that already have their place elsewhere.
  if (opened_by == EditOrigin::Editor && !same_bits(now, slot.start)) {
    model_.history_.record({index, slot.start, now});
  }
}

void Edit::reset(uint32_t index) {
  // Does nothing when a gesture is already open, so its start is kept: a drag from 0.2 to 0.7,
  // reset to a default of 0.5, is recorded as 0.2 to 0.5.
  begin(index);
  set(index, model_.param_spec(index).default_value);
  end(index);
}

void Edit::group(std::span<const float> values) {
  if (values.size() > model_.values_.size()) {
    base::fatal("Edit::group got " + std::to_string(values.size()) + " values for a table of " +
          std::to_string(model_.values_.size()) + " params; pass one value per param");
  }
  model_.history_.begin_group();
  for (uint32_t i = 0; i < values.size(); ++i) {
    // Skipped values open no gesture and leave no log entries. Parameters past the end of a
    // shorter list are also left alone.
    if (std::isnan(values[i]) || same_bits(values[i], model_.values_[i])) {
      continue;
    }
    begin(i);
    set(i, values[i]);
    end(i);
  }
  model_.history_.end_group();
}

}  // namespace orvane::model
