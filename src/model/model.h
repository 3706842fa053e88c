#pragma once
// The editor's copy of every parameter value. Nothing changes a value except an `Edit`,
// which stamps the change with its origin, logs it for the engine and the controls, and
// turns closed editor gestures into undo history.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/log.h"
#include "model/param.h"
#include "model/undo.h"

namespace orvane::model {

/// The open gesture of one parameter: its value when it opened and who opened it.
struct GestureSlot {
  float start = 0.0f;
  /// Present while a gesture is open.
  std::optional<EditOrigin> origin{};

  /// True while a gesture is open on the parameter.
  bool open() const { return origin.has_value(); }
};

class Edit;

/// Current values, open gestures, the event log and the undo history of one editor.
class Model {
 public:
  /// Every value at its parameter's clamped default; no gestures, empty log and history.
  explicit Model(std::span<const ParamSpec> params);

  /// An edit handle for changes made by `origin`.
  Edit edit(EditOrigin origin);

  /// Steps back one undo entry; false (and no change) while a gesture is open or with none.
  bool undo();
  /// Reapplies the last undone entry; false (and no change) while a gesture is open or with none.
  bool redo();
  /// Applies one history value as a complete begin/value/end gesture with origin History.
  void replay(uint32_t index, float value);
  /// Moves the start of every open gesture to the current value, after the host replaced it.
  void restart_gestures();

  /// The current plain value of parameter `index`.
  float value(uint32_t index) const { return values_[checked(index)]; }
  /// Every current plain value, in table order.
  std::span<const float> values() const { return values_; }
  /// The gesture slot of parameter `index`.
  const GestureSlot& gesture(uint32_t index) const { return gestures_[checked(index)]; }
  /// True while any parameter has an open gesture.
  bool any_gesture_open() const;
  /// The parameter table the model was built for.
  std::span<const ParamSpec> params() const { return params_; }
  /// The ParamSpec of parameter `index`.
  const ParamSpec& param_spec(uint32_t index) const { return params_[checked(index)]; }

  /// The log, for readers and for compaction.
  EventLog& log() { return log_; }
  /// The log, for readers.
  const EventLog& log() const { return log_; }
  UndoStack& history() { return history_; }
  const UndoStack& history() const { return history_; }

 private:
  friend class Edit;

  /// Stops the program when `index` is not a parameter of the table.
  size_t checked(uint32_t index) const;

  std::vector<float> values_;
  std::vector<GestureSlot> gestures_;
  EventLog log_;
  UndoStack history_;
  std::span<const ParamSpec> params_;
};

/// A short-lived handle that changes the model on behalf of one origin.
class Edit {
 public:
  /// An edit of `model` made by `origin`.
  Edit(Model& model, EditOrigin origin) : model_(model), origin_(origin) {}

  /// Opens a gesture on the parameter unless one is open already.
  void begin(uint32_t index);
  /// Moves the parameter to the clamped value; logs only a real change.
  void set(uint32_t index, float value);
  /// Moves the parameter to the value at knob position 0..1.
  void set_normalized(uint32_t index, float position);
  /// Closes the open gesture; a closed editor gesture that moved the value becomes undoable.
  void end(uint32_t index);
  /// Returns the parameter to its default as one gesture, ending any gesture in progress.
  void reset(uint32_t index);
  /// Applies a full list of values (position = parameter index) as one undo entry.
  void group(std::span<const float> values);

  /// Who this edit speaks for.
  EditOrigin origin() const { return origin_; }
  /// The model being edited, for reading current values.
  const Model& model() const { return model_; }

 private:
  void store(uint32_t index, float clamped);

  Model& model_;
  EditOrigin origin_;
};

}  // namespace orvane::model
