#pragma once
// Everything the editor shows above the faceplate (menus, name fields, confirmations,
// dialogs, the preset browser) is a panel: a modal rectangle that receives all input while
// it is on top of the view's panel stack and answers every call with a `Reply` saying what
// to redraw, whether to close it, or which panel to open next.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/ref_cell.h"
#include "core/cursor_shape.h"
#include "core/geom.h"
#include "core/input.h"
#include "core/pixels.h"
#include "core/transform.h"

namespace orvane::editor {

class EditorState;
class Panel;

/// What a panel asks of the view after an operation.
class Reply {
 public:
  /// Nothing to do.
  struct Ignore {};
  /// Repaint the panel's old and new rectangle.
  struct Redraw {};
  /// Repaint these logical rectangles only.
  struct Damage {
    std::vector<core::Rect> rects;
  };
  /// Remove this panel.
  struct Close {};
  /// Open another panel on top of this one.
  struct Push {
    std::unique_ptr<Panel> panel;
  };
  /// Close this panel and open the given one in its place.
  struct Replace {
    std::unique_ptr<Panel> panel;
  };
  using Variant = std::variant<Ignore, Redraw, Damage, Close, Push, Replace>;

  /// Ignore.
  Reply() = default;
  /// Wraps any one of the alternatives.
  template <typename T>
    requires std::is_constructible_v<Variant, T&&>
  Reply(T&& alternative) : value(std::forward<T>(alternative)) {}

  /// The reply for one event that produced two: a close, push or replace wins (the first
  /// one when both are), ignore gives way, two damages add up, anything else is redraw.
  static Reply combine(Reply first, Reply second);

  /// True for a close, push or replace: replies that take this panel off the top.
  bool ends_panel() const {
    return std::holds_alternative<Close>(value) || std::holds_alternative<Push>(value) ||
           std::holds_alternative<Replace>(value);
  }

  /// The alternative if the reply is one, else null.
  template <typename T>
  T* as() {
    return std::get_if<T>(&value);
  }

  Variant value;
};

/// What a panel's `update` asks to repaint.
struct PanelUpdate {
  /// Nothing.
  struct Nothing {};
  /// These logical rectangles.
  struct Rects {
    std::vector<core::Rect> rects;
  };
  /// The whole panel.
  struct Whole {};
  std::variant<Nothing, Rects, Whole> value;
};

/// A modal rectangle above the faceplate, in the order of its dispatch table.
class Panel {
 public:
  virtual ~Panel() = default;
  /// The panel's current logical rectangle.
  virtual core::Rect rect() const = 0;
  /// Paints the panel into `target` through `transform`.
  virtual void draw(const core::Pixels& target, const core::Transform& transform) = 0;
  /// The pointer shape over `position`.
  virtual core::CursorShape cursor(core::Point position) const = 0;
  /// Takes one raw event; only the top panel receives input.
  virtual Reply input(const core::RawInput& input, EditorState& state) = 0;
  /// A logical rectangle inside which the panel hides everything beneath it.
  virtual std::optional<core::Rect> opaque() const { return std::nullopt; }
  /// True when the panel wants keyboard text.
  virtual bool takes_text() const { return false; }
  /// Called for the top panel on every tick.
  virtual Reply poll(EditorState& state) {
    (void)state;
    return {};
  }
  /// Called for every open panel on every synchronisation of the view.
  virtual PanelUpdate update(const EditorState& state) {
    (void)state;
    return {};
  }
};

/// Builds a product's panel for a control from the editor state.
using PanelFactory = std::function<std::unique_ptr<Panel>(const EditorState& state)>;

/// A panel as the view's stack and the compositor's overlay hold it together.
using SharedPanel = std::shared_ptr<base::RefCell<Panel>>;

/// What a conflicting borrow of a panel says.
inline constexpr std::string_view PANEL_IN_USE =
    "a panel is already borrowed: a panel must not draw or take input from inside its own call";

}  // namespace orvane::editor
