#pragma once
// The preset browser: the panel in which the user finds, loads and organises presets. From
// top to bottom it holds a search field with a close box, the places column beside the
// preset list, and a strip with the status line and the footer buttons. The menus, name
// fields and dialogs it opens act on the store themselves and report through `Shared`;
// the browser rebuilds from the store at its next update, so nothing is cached across
// openings or trusted to stay as it was.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/browser/browser_menus.h"
#include "editor/browser/browser_shared.h"
#include "editor/browser/place.h"
#include "editor/ui/lettering.h"
#include "editor/ui/list.h"
#include "editor/ui/text_field.h"

namespace orvane::editor {

/// The preset browser panel.
class PresetBrowser final : public Panel {
 public:
  /// A browser at `rect` over a surface of `surface`, on `store` and the product's
  /// `factory` presets, opened on the place of `editor`'s current preset.
  PresetBrowser(const core::Rect& rect, core::Size surface, std::unique_ptr<presets::PresetStore> store,
                std::span<const model::FactoryPreset> factory, const EditorState& editor);

  core::Rect rect() const override { return rect_; }
  void draw(const core::Pixels& target, const core::Transform& transform) override;
  /// A pointing hand over a row of either list, else the arrow.
  core::CursorShape cursor(core::Point position) const override;
  Reply input(const core::RawInput& input, EditorState& editor) override;
  std::optional<core::Rect> opaque() const override;
  /// Typed text reaches the browser while it is open.
  bool takes_text() const override { return true; }
  /// Catches up with the editor and with what its panels reported; the whole browser when it rebuilt.
  PanelUpdate update(const EditorState& editor) override;

  /// Rebuilds the places column and selects the current place in its middle.
  void rebuild_places();
  /// Rebuilds the preset list for the search text or the current place and selects the
  /// editor's current preset in its middle.
  void rebuild_presets(const EditorState& editor);
  /// Loads the preset of preset-list row `index` into the editor, or says why it cannot.
  void load(size_t index, EditorState& editor);
  /// Sets the status line's message; none clears it.
  void say(std::optional<std::string> message);
  /// A preset row's text: the name, or with a search also where it lives.
  std::string entry_label(const Entry& entry) const;

  /// The places column's width.
  float places_width() const;
  /// Where the search field lies.
  core::Rect search_rect() const;
  /// Where the close box is drawn.
  core::Rect close_rect() const;
  /// Where a press closes the browser: the close box with a margin.
  core::Rect close_hit_rect() const;
  /// Where the places list lies.
  core::Rect places_rect() const;
  /// Where the preset list lies.
  core::Rect presets_rect() const;
  /// Where the status line lies, left of the footer buttons.
  core::Rect status_rect() const;
  /// Where footer button `i` lies.
  core::Rect footer_button(size_t i) const;
  /// The footer buttons' labels, in order.
  std::vector<std::string> footer_labels() const;

  /// The current place.
  const Place& place() const { return place_; }
  /// The places column's rows.
  const std::vector<PlaceRow>& place_rows() const { return place_rows_; }
  /// The preset list's rows.
  const std::vector<Entry>& entries() const { return entries_; }
  const List& places_list() const { return places_; }
  const List& presets_list() const { return presets_; }
  const TextField& search() const { return search_; }
  /// The handle the browser's panels share.
  const SharedHandle& shared() const { return shared_; }
  /// True while a preset is being dragged.
  bool dragging() const { return drag_.has_value(); }

 private:
  // What the browser last saw of the editor.
  struct Seen {
    std::optional<std::string> name;
    std::optional<PresetPlace> origin;
    std::optional<std::string> notice;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  // A press on a user preset row that may become a click or a drag.
  struct Candidate {
    size_t index = 0;
    // Kept whole: a rebuild before the drag starts may renumber the rows.
    Entry entry;
    core::Point at;
  };
  // A user preset being dragged, and where the pointer is.
  struct Drag {
    size_t index = 0;
    Entry entry;
    core::Point pointer;
  };
  // What a footer button does.
  enum class Action : uint8_t { Export, Import, Share, Random, Init, Save, SaveAs };
  struct FooterButton {
    std::string label;
    Action action;
    // The label's width with its padding.
    float natural_width;
  };
  // The row a list's activation named, taken by the browser once the list has answered.
  using Chosen = std::shared_ptr<std::optional<size_t>>;

  static Seen seen(const EditorState& editor);
  Place initial_place(const EditorState& editor) const;
  // The store's tree, read once for everything one rebuild needs.
  std::vector<presets::Folder> tree() const;
  // Every preset: the factory list's, then those of `tree` in its order.
  std::vector<Entry> all_entries(std::span<const presets::Folder> tree) const;
  // Both lists from one reading of the store.
  void rebuild(const EditorState& editor);
  void show_places(std::vector<PlaceRow> rows);
  void show_presets(const EditorState& editor, std::vector<Entry> all);
  List make_list(const core::Rect& rect, std::vector<std::string> items, const Chosen& chosen) const;
  std::optional<std::string> user_message() const;
  // The context the browser's menus, fields and dialogs are built with.
  MenuContext menu_context() const;

  // Input (browser_input.cpp).
  Reply press(const core::RawKind::Down& down, const core::RawInput& input, EditorState& editor);
  Reply release(const core::RawInput& input, EditorState& editor);
  Reply move(core::Point p, const core::RawInput& input, EditorState& editor);
  Reply key(const core::RawKind::Key& key, const core::RawInput& input, EditorState& editor);
  Reply footer_action(Action action, EditorState& editor);
  Reply take_activations(EditorState& editor);
  Reply activate_place(size_t row, EditorState& editor);
  Reply drop(EditorState& editor);
  std::optional<size_t> footer_at(core::Point p) const;
  // The user preset row under `p`, or none.
  std::optional<size_t> user_preset_at(core::Point p) const;
  // The named-folder places row under `p`, or none.
  std::optional<size_t> folder_row_at(core::Point p) const;
  // The places row a dragged preset would move to, or none.
  std::optional<size_t> drop_target() const;
  bool in_dots(const List& list, size_t row, core::Point p) const;
  bool in_places_column(core::Point p) const;
  core::Rect ghost_rect(const Drag& drag) const;
  core::Rect target_rect(size_t row) const;
  void clear_search();

  // Drawing (browser_drawing.cpp).
  void draw_dots(const core::Pixels& target, const core::Transform& transform, const List& list, size_t row) const;
  void draw_drag(const core::Pixels& target, const core::Transform& transform, const Drag& drag) const;

  core::Rect rect_;
  core::Size surface_;
  SharedHandle shared_;
  Lettering lettering_;
  std::shared_ptr<presets::PresetIo> io_;
  Place place_;
  std::vector<PlaceRow> place_rows_;
  std::vector<Entry> entries_;
  Chosen chosen_place_ = std::make_shared<std::optional<size_t>>();
  Chosen chosen_preset_ = std::make_shared<std::optional<size_t>>();
  List places_;
  List presets_;
  TextField search_;
  std::string search_text_;
  Seen seen_;
  std::vector<FooterButton> footer_;
  // The pixel scale of the last drawing, at which the drag label was measured.
  float scale_ = 1.0f;

  std::optional<size_t> hovered_place_;
  std::optional<size_t> hovered_preset_;
  std::optional<size_t> hovered_footer_;
  bool close_hovered_ = false;
  std::optional<Candidate> candidate_;
  std::optional<Drag> drag_;
};

/// Where the browser opens on a surface of `surface` logical units: at most 520 x 320, 8
/// units clear of every edge, centred. The faceplate's Save As dialog centres on it too.
core::Rect browser_rect(core::Size surface);

/// The browser for `editor`, centred on its surface at up to 520 x 320 with 8 units spare
/// on every side; none when the editor keeps no user presets.
std::unique_ptr<PresetBrowser> browser_for(const EditorState& editor);

}  // namespace orvane::editor
