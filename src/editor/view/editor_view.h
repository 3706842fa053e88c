#pragma once
// The window-side half of the editor. The window creates one when it opens, hands it every
// input event, calls its tick from its timer, asks it for the pointer shape and for pixels,
// and drops it when it closes; the editor state outlives it. The view owns what exists only
// while the window is open: the gesture recogniser, the compositor with one widget per
// control, the stack of modal panels, the tooltip and the short-lived notice. It never
// changes a value itself: control events go to the bindings through the state, and the
// controls whose parameters changed are found in the state's event log.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "binding/view_request.h"
#include "core/compositor.h"
#include "core/control_event.h"
#include "core/control_state.h"
#include "core/gesture.h"
#include "core/input.h"
#include "core/layout.h"
#include "core/raster/skin_cache.h"
#include "core/raster_source.h"
#include "editor/editor_state.h"
#include "editor/editor_widget.h"
#include "editor/ui/lettering.h"
#include "editor/ui/panel.h"
#include "editor/ui/theme.h"

namespace orvane::editor {

/// The recogniser's constants in every editor: multi-clicks within 400 ms, a tooltip after
/// a 500 ms rest, drags beyond 3 logical units.
inline constexpr core::GestureSettings VIEW_GESTURES{400.0, 500.0, 3.0f};
/// How long a notice stays on the faceplate after the view first shows it, in ms.
inline constexpr double NOTICE_MS = 1500.0;

/// The pointer shape of a control kind whose binding has no preference.
core::CursorShape kind_cursor(core::ControlKind::Tag kind);

/// The editor view of one open window.
class EditorView {
 public:
  /// A view over `state` drawing the faceplate from `raster`. Entries the log gathered while
  /// no view existed are skipped: the whole surface is drawn fresh. A canvas control
  /// without a widget factory stops the program.
  EditorView(EditorState& state, std::unique_ptr<core::RasterSource> raster);

  /// Periodic work at clock time `now` (ms): tooltip dwell, import results, the top panel's
  /// poll, the notice's expiry, the host's changes and the live telemetry.
  void tick(EditorState& state, double now);
  /// Takes one input event: dropped files go to the preset import, everything else to the
  /// top panel when one is open, else through the recogniser to the controls' bindings.
  void handle(EditorState& state, const core::RawInput& input);
  /// Repaints what changed into `target`, which must be `frame_size()`; returns the pixel
  /// rectangles repainted, valid until the next render.
  std::span<const core::PixelRect> render(EditorState& state, const core::Pixels& target);
  /// The pointer shape for where the pointer is and what it holds.
  core::CursorShape cursor(const EditorState& state) const;
  /// True when the top panel wants keyboard text.
  bool takes_text() const;
  /// Draws at `scale` pixels per logical unit from now on; everything is repainted, and
  /// the images kept for the old scale are freed.
  void set_scale(float scale);
  /// Repaints every pixel at the next render, for a target that no longer holds the frame.
  void damage_all() { compositor_.damage_all(); }
  /// Shows `badge` in the faceplate's lower-left corner; none hides it.
  void set_badge(std::optional<std::string> badge);
  /// Ends any gesture in progress, so the host hears it end before the window closes.
  void cancel(EditorState& state);
  /// Opens `panel`; the first panel also ends what the pointer was doing on the faceplate.
  void open_panel(EditorState& state, std::unique_ptr<Panel> panel);
  /// Puts `panel` on top of the stack as it is.
  void push_panel(std::unique_ptr<Panel> panel);
  /// Opens the Save As dialog over the faceplate when one can be built.
  void open_save_as(EditorState& state);
  /// Opens the menu of a secondary press at `at`: the control's own over a control bound to
  /// a parameter, the faceplate's anywhere else.
  void open_context_menu(EditorState& state, core::Point at);

  /// The pixel size render targets must have.
  core::PixelSize frame_size() const { return compositor_.frame_size(); }
  /// Pixels per logical unit.
  float scale() const { return compositor_.scale(); }
  /// The bytes kept between frames to draw them: faceplate images, skin layer images, and
  /// the compositor's buffers for damaged rectangles.
  struct CachedBytes {
    size_t faceplate = 0;
    size_t skins = 0;
    size_t scratch = 0;
  };
  CachedBytes cached_bytes() const;
  /// The tooltip's text while one is shown.
  std::optional<std::string_view> tip_text() const;
  /// The notice's text while one is shown.
  std::optional<std::string_view> notice_text() const;
  /// True when the next render would redraw something.
  bool has_damage() const { return !compositor_.pending_damage().empty(); }
  /// The number of open panels.
  size_t panel_count() const { return panels_.size(); }
  /// The top panel, or null when none is open.
  SharedPanel top_panel() const { return panels_.empty() ? nullptr : panels_.back(); }

 private:
  // The tooltip as shown: its text, its control and the scale it was laid out for.
  struct ShownTip {
    std::string text;
    core::ControlId control = 0;
    float scale = 1.0f;
  };
  // The notice as shown and when it goes.
  struct ShownNotice {
    std::string text;
    double expiry = 0.0;
  };
  using EditorWidgets = std::vector<std::pair<core::ControlId, std::shared_ptr<EditorWidget>>>;

  // Construction: skips the log, then builds one widget per control into a compositor.
  static core::Compositor compose(EditorState& state, const Lettering& lettering, core::SkinCache& skins,
                                  EditorWidgets& editor_widgets);

  // Input while a panel is open: it belongs to the top panel.
  void handle_modal(EditorState& state, const core::RawInput& input);
  // Hands the pending control events to the bindings and performs the requests they queue.
  void dispatch(EditorState& state);
  // The view's own reaction to a control event: which tooltip it arms or follows.
  void react(core::ControlId control, const core::ControlEvent& event);
  void perform(EditorState& state, const binding::ViewRequest& request);

  // Brings the surface up to date with the state: notice, theme, changed values, pages,
  // highlight, editor widgets, panels and tooltip.
  void sync(EditorState& state);
  // True when the state holds something the surface does not show yet.
  bool out_of_sync(const EditorState& state) const;
  void sync_notice(const EditorState& state);
  void sync_host_marks(const EditorState& state);
  void sync_pages(const EditorState& state);
  void sync_highlight();
  void sync_panels(const EditorState& state);
  void sync_tip(const EditorState& state);

  void apply_reply(const core::Rect& before, Reply reply);
  void close_top();
  void show_panels();
  void show_tip();
  void damage_logical(const core::Rect& rect);

  const core::Layout& layout_;
  Lettering lettering_;
  std::unique_ptr<core::RasterSource> raster_;
  // The skinned controls' shared rasters, kept so a scale change can free the old images.
  core::SkinCache skins_;
  core::GestureRecognizer recognizer_;
  EditorWidgets editor_widgets_;
  core::Compositor compositor_;
  std::vector<core::ControlState> states_;
  /// The host marks the surface shows.
  HostMarks drawn_marks_;
  core::ControlEvents pending_;
  std::vector<SharedPanel> panels_;
  std::optional<ShownTip> tip_;
  std::optional<ShownNotice> notice_;
  Theme theme_;
  double now_ = 0.0;
  // Where the pointer last was over the editor, in logical units.
  std::optional<core::Point> pointer_;
  std::optional<core::ControlId> drawn_hover_;
  std::optional<core::ControlId> drawn_press_;
  std::optional<core::ControlId> drawn_focus_;
  std::optional<core::ControlId> hover_tip_;
  std::optional<core::ControlId> drag_tip_;
  bool tip_dirty_ = false;
  bool synced_ = false;
  bool seeded_ = false;
};

}  // namespace orvane::editor
