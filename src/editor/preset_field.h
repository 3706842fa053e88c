#pragma once
// The faceplate field of a preset control: the current preset's name between two chevrons,
// with a "*" while the values have moved since it was loaded or saved, and any notice in
// place of the name while the view shows it.

#include <optional>
#include <string>

#include "core/colour.h"
#include "editor/editor_widget.h"
#include "editor/ui/lettering.h"

namespace orvane::editor {

/// What a preset field last drew.
struct FieldText {
  std::optional<std::string> name;
  std::optional<std::string> notice;
  bool modified = false;

  friend bool operator==(const FieldText&, const FieldText&) = default;
};

/// The editor widget of a control of kind preset.
class PresetField final : public EditorWidget {
 public:
  /// A field with nothing drawn yet, lettered with `lettering`.
  explicit PresetField(Lettering lettering) : lettering_(std::move(lettering)) {}

  /// Takes the record's name, notice and modified mark; true when any of them changed.
  bool update(const EditorState& state) override;
  void draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
            const core::ControlState& state) override;

  /// What the field shows now.
  const FieldText& shown() const { return text_; }

 private:
  FieldText text_;
  Lettering lettering_;
};

/// A small open chevron centred on (cx, cy), pointing right for `direction` +1 and left for −1.
void arrow(const core::Pixels& target, const core::Rgba& colour, const core::Transform& transform, float cx, float cy,
           float direction);

}  // namespace orvane::editor
