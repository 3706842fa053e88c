#pragma once
// A scrollable column of one-line rows: the pop-up menus (a parameter's values, the Save As
// folders) and the browser's columns. It keeps a selection, a hover highlight, an optional
// picture in front of each row, a thin scroll bar and keyboard navigation.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/colour.h"
#include "editor/ui/lettering.h"
#include "editor/ui/panel.h"

namespace orvane::editor {

/// The height of every list row in logical units.
inline constexpr float ROW_HEIGHT = 18.0f;

/// A column of text rows that is also a panel.
class List final : public Panel {
 public:
  /// What choosing row `row` does.
  using OnChoose = std::function<Reply(size_t row, EditorState& state)>;
  /// Draws a small picture into `box` in front of row `row`'s text.
  using Decorator = std::function<void(const core::Pixels& target, const core::Rect& box, size_t row,
                                       const core::Rgba& colour, const core::Transform& transform)>;

  /// A list over `rect` with nothing selected, hovered or pressed, scrolled to the top.
  List(const core::Rect& rect, std::vector<std::string> items, OnChoose on_choose);

  core::Rect rect() const override { return rect_; }
  void draw(const core::Pixels& target, const core::Transform& transform) override;
  /// A pointing hand over a row, else the arrow.
  core::CursorShape cursor(core::Point position) const override;
  Reply input(const core::RawInput& input, EditorState& state) override;
  std::optional<core::Rect> opaque() const override;

  /// Selects row `row` and scrolls so that it sits in the middle where the list allows.
  void open_at(size_t row);
  /// Fills an axis-aligned rectangle without rounding.
  static void fill(const core::Pixels& target, const core::Rect& rect, const core::Rgba& colour,
                   const core::Transform& transform);

  /// The visible height of the rows.
  float visible_height() const { return rect_.h - 6.0f; }
  /// How far the rows overflow the visible height; the largest scroll is max(overflow, 0).
  float overflow() const { return row_height * static_cast<float>(items.size()) - visible_height(); }
  /// True when the rows overflow, so the list draws a scroll bar.
  bool has_bar() const { return overflow() > 0.0f; }
  /// The top and bottom of the scroll-bar thumb, on whole units.
  std::pair<float, float> thumb() const;
  /// The row under `position`, if it names one.
  std::optional<size_t> row_at(core::Point position) const;
  /// Where row `row` lies at the current scroll.
  core::Rect row_rect(size_t row) const;

  std::optional<size_t> selected;
  std::optional<size_t> hovered;
  std::optional<size_t> pressed;
  std::vector<std::string> items;
  /// Rows drawn in the muted colour; rows beyond it are not dimmed.
  std::vector<bool> dim_rows;
  Lettering lettering;
  OnChoose on_choose;
  std::shared_ptr<Decorator> decorator;
  /// While the thumb is held: the pointer's y and the scroll at the grab.
  std::optional<std::pair<float, float>> drag;
  /// The height of each row; menus on a low surface take shorter rows to fit.
  float row_height = ROW_HEIGHT;
  /// Vertical scroll offset in logical units, 0 at the top.
  float scroll = 0.0f;

 private:
  float max_scroll() const { return std::max(overflow(), 0.0f); }
  float row_width() const { return rect_.w - (has_bar() ? 10.0f : 2.0f); }
  Reply key(core::Key key, EditorState& state);

  core::Rect rect_;
};

}  // namespace orvane::editor
