#pragma once
// The editor's model side, one per plug-in instance whether or not a window is open. It
// owns the parameter model with its undo history, one binding per control, the editor end
// of the engine bridge and the current-preset record. It is the only place where editor
// edits are forwarded to the audio side and where host changes enter the model.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "binding/controller.h"
#include "bridge/link.h"
#include "core/input.h"
#include "core/layout.h"
#include "editor/drop_import.h"
#include "editor/editor_widget.h"
#include "editor/host_menu.h"
#include "editor/live.h"
#include "editor/preset_session.h"
#include "editor/random.h"
#include "editor/ui/panel.h"
#include "editor/ui/text_sources.h"
#include "editor/ui/theme.h"
#include "model/model.h"
#include "model/param.h"
#include "model/ui_entry.h"

namespace orvane::editor {

/// What the host shows on the controls beside their values, by parameter index; the shell
/// fills it, the view draws it.
struct HostMarks {
  /// The host's modulation amount in plain units; 0 (or a missing entry) while none.
  std::vector<float> modulation;
  /// The host's indication colour, 0xAARRGGBB; 0 (or a missing entry) for none.
  std::vector<uint32_t> indication;

  friend bool operator==(const HostMarks&, const HostMarks&) = default;
};
/// Hands text to the clipboard for other programs to paste.
using CopySink = std::function<void(std::string text)>;

/// The editor state of one plug-in instance.
class EditorState {
 public:
  /// Checks the bindings against the layout and table (a mismatch stops the program) and
  /// posts the first page of every page group to the engine.
  EditorState(const core::Layout& layout, std::span<const model::ParamSpec> table,
              std::vector<std::unique_ptr<binding::Binding>> bindings, std::unique_ptr<bridge::EngineLink> engine);

  /// Takes the host's changed values into the model; returns how many there were.
  size_t pump();
  /// Applies a host change; a complete set that changes a value also replaces the engine's
  /// values. True when any value changed.
  bool handle_host(const binding::HostEvent& event);
  /// Posts the editor's new log entries to the engine.
  void flush_engine();
  /// Steps back one undo group; false when there is none or a gesture is open.
  bool undo();
  /// Steps forward one undo group; false when there is none or a gesture is open.
  bool redo();
  /// The tooltip text of a control.
  std::optional<std::string> describe(core::ControlId control) const;
  /// The UI state saved with the plug-in: shown pages and the preset record.
  std::vector<model::UiEntry> ui_state() const;
  /// Restores what `ui_state` saved; malformed pairs are ignored one by one.
  void restore_ui_state(std::span<const model::UiEntry> entries);
  /// Shows page `page` of page group `group`.
  void show_page(uint16_t group, uint16_t page);
  /// Draws control `control` with widgets from `factory`, replacing any earlier factory.
  void set_widget(core::ControlId control, WidgetFactory factory);
  /// The controls drawn by editor-level widgets, with their factories, in the order set.
  std::span<const std::pair<core::ControlId, WidgetFactory>> widget_factories() const { return widget_factories_; }

  // Preset operations that load values; the record and the rest are the session's.

  /// The current preset's record and the services its operations use.
  PresetSession& preset() { return preset_; }
  const PresetSession& preset() const { return preset_; }
  /// Applies a preset's values as one undo step that does not mark the preset modified.
  void load_preset(const model::Preset& preset);
  /// Every parameter to its default, as the unnamed "Init" preset.
  void init_preset();
  /// Loads the next (or previous) of all presets; a message when that is not possible.
  std::optional<std::string> step_preset(bool forward);
  /// Loads a random preset from the next seed of the session's generator.
  void randomise_preset();
  /// Loads the random preset of `seed`.
  void randomise_preset_seeded(Seed seed);
  /// Loads a preset text; its name, or why it was refused.
  std::expected<std::string, std::string> import_preset_text(std::string_view text);
  /// Loads a parsed preset when its product and version are accepted; its name, or why not.
  std::expected<std::string, std::string> import_parsed_preset(const model::Preset& preset);
  /// Imports a preset or a library text and says how it went in the notice.
  void import_and_flash(std::string_view text);
  /// Handles what the import/export service reported since the last call.
  void drain_io_events();
  /// Starts importing dropped preset and library files, or adds them to the drop in progress.
  void drop_files(const std::vector<std::string>& paths);
  /// Does one tick's share of the drop in progress; its notice once it is done.
  void advance_drop();
  /// True while dropped files are being imported.
  bool dropping() const { return drop_ != nullptr; }

  /// Routes a control event through its binding into the model, then to the engine.
  void handle_control(core::ControlId control, const core::ControlEvent& event);
  /// Takes `flush_wanted`: true when something was posted since it was last taken.
  bool take_flush_wanted() { return std::exchange(flush_wanted_, false); }
  /// Takes `pages_changed`.
  bool take_pages_changed() { return std::exchange(pages_changed_, false); }
  /// True when a page group switched page since `pages_changed` was last taken.
  bool pages_changed() const { return pages_changed_; }
  /// Sets parameter `param` so that engine meter `meter`'s latest level (dB) would read
  /// `target`, as one undoable editor gesture; false, and no change, when the meter is not
  /// one of the four, its level is too low to scale or the parameter does not exist.
  bool match_level(uint64_t meter, uint32_t param, float target);
  /// Drops the log entries that both the engine and the view have passed.
  void compact_log();

  // What the window around the editor offers: its zoom steps and a clipboard to copy to.

  /// The window takes the zoom `steps` and shows `current`; no steps, no zoom choice.
  void offer_zoom(std::vector<float> steps, float current);
  /// The zoom steps on offer, smallest first.
  std::span<const float> zoom_steps() const { return zoom_steps_; }
  /// The zoom the window shows.
  float zoom() const { return zoom_; }
  /// Asks the window for zoom `zoom`; it takes the request on its next tick, outside the
  /// editor's own calls, and keeps its size if the host refuses.
  void ask_zoom(float zoom) { zoom_request_ = zoom; }
  /// Takes the zoom asked for since the last call.
  std::optional<float> take_zoom_request() { return std::exchange(zoom_request_, std::nullopt); }
  /// Copies go to `sink` from now on; none leaves nowhere to copy to.
  void set_copy_sink(std::shared_ptr<CopySink> sink) { copy_sink_ = std::move(sink); }
  /// True when a copy has somewhere to go.
  bool can_copy() const { return copy_sink_ != nullptr; }
  /// Puts `text` on the clipboard; nothing without a sink.
  void copy_text(std::string text) {
    if (copy_sink_) (*copy_sink_)(std::move(text));
  }

  /// The host's own menus: whether it pops one up, its items, what was asked of it.
  HostMenu& host_menu() { return host_menu_; }
  const HostMenu& host_menu() const { return host_menu_; }
  /// Leaves `panel` for the view to open on its next tick: what a host's menu chose.
  void queue_panel(std::unique_ptr<Panel> panel) { queued_panel_ = std::move(panel); }
  /// Takes the panel left for the view.
  std::unique_ptr<Panel> take_queued_panel() { return std::move(queued_panel_); }

  model::Model& model() { return model_; }
  const model::Model& model() const { return model_; }
  const binding::Controller& controller() const { return controller_; }
  /// Requests the bindings left for the view; the view takes the whole list.
  binding::ViewRequests& view_requests() { return controller_.requests(); }
  const core::Layout& layout() const { return layout_; }
  /// The controls whose binding reads parameter `index`, in layout order.
  std::span<const core::ControlId> param_controls(uint32_t index) const { return param_controls_.at(index); }
  std::span<const uint16_t> shown_pages() const { return shown_pages_; }
  bridge::EngineLink& engine() { return *engine_; }
  /// The log position up to which the view has refreshed its controls.
  uint64_t view_cursor() const { return view_cursor_; }
  /// The log entries the view has not seen yet; its place moves past them.
  model::LogRuns take_view_entries() { return model_.log().read(view_cursor_); }
  /// The view draws everything fresh: nothing logged so far needs a redraw.
  void skip_view_entries() { view_cursor_ = model_.log().end(); }
  /// True when the log holds entries the view has not seen.
  bool view_behind() const { return model_.log().end() != view_cursor_; }
  /// Takes the audio side's telemetry into `live` at clock time `now`; a link without
  /// telemetry (an engine that reports none) leaves the record as it is.
  void update_live(double now);

  /// The editor's colours; the view draws with them.
  const Theme& theme() const { return theme_; }
  void set_theme(const Theme& theme) { theme_ = theme; }
  /// Makes a click on `control` open the panel `factory` builds.
  void add_panel_factory(core::ControlId control, PanelFactory factory);
  /// The factory of the panel a click on `control` opens; none when it opens none.
  const PanelFactory* panel_factory(core::ControlId control) const;

  /// Scope, meters and engine values from the audio side's telemetry.
  const Live& live() const { return live_; }

  /// The host's modulation and indication on the parameters.
  const HostMarks& host_marks() const { return host_marks_; }
  /// The host modulates parameter `param` by `amount` in plain units; 0 for none. A
  /// parameter outside the table is ignored.
  void set_modulation(uint32_t param, float amount) { mark(host_marks_.modulation, param, amount); }
  /// The host shows parameter `param` in colour `colour` (0xAARRGGBB); 0 for none. A
  /// parameter outside the table is ignored.
  void set_indication(uint32_t param, uint32_t colour) { mark(host_marks_.indication, param, colour); }

  /// Where paste shortcuts read the clipboard; without one they do nothing.
  const std::shared_ptr<PasteSource>& paste_source() const { return paste_source_; }
  /// Pastes read `source` from now on; none leaves nothing to paste.
  void set_paste_source(std::shared_ptr<PasteSource> source) { paste_source_ = std::move(source); }
  /// What this state's text fields paste from and prompt with.
  TextSources text_sources() const { return {paste_source_, preset_.prompter()}; }

 private:
  // A missing entry reads as none, so a list grows only as far as a mark is set, and never
  // past the table.
  template <typename T>
  void mark(std::vector<T>& marks, uint32_t param, T value) {
    if (param >= model_.params().size()) return;
    if (param >= marks.size()) marks.resize(size_t{param} + 1, T{});
    marks[param] = value;
  }

  PresetSession preset_;
  Live live_;
  HostMarks host_marks_;
  std::shared_ptr<PasteSource> paste_source_;
  const core::Layout& layout_;
  model::Model model_;
  binding::Controller controller_;
  std::vector<std::vector<core::ControlId>> param_controls_;
  std::vector<uint16_t> shown_pages_;
  std::vector<std::pair<core::ControlId, WidgetFactory>> widget_factories_;
  std::unique_ptr<bridge::EngineLink> engine_;
  std::unique_ptr<DropImport> drop_;
  uint64_t engine_cursor_ = 0;
  uint64_t view_cursor_ = 0;
  Theme theme_;
  std::vector<std::pair<core::ControlId, PanelFactory>> panel_factories_;
  bool flush_wanted_ = false;
  bool pages_changed_ = false;
  std::vector<float> zoom_steps_;
  float zoom_ = 1.0f;
  std::optional<float> zoom_request_;
  std::shared_ptr<CopySink> copy_sink_;
  HostMenu host_menu_;
  std::unique_ptr<Panel> queued_panel_;
};

/// Takes files dropped on the editor: presets load, libraries import, over the next ticks
/// (`EditorState::advance_drop`); true when any was a preset or library file.
bool import_drop(EditorState& state, const core::DropPayload& payload);

}  // namespace orvane::editor
