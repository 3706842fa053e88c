#pragma once
// The LV2 editor: the product's editor state and window, embedded in the host's parent
// window (ui:parent). The editor posts its edits through an engine bridge of its own, which
// the UI drains on the host's idle calls into port writes and, where the host offers
// ui:touch, grab and release notices; the host's port changes come back into the bridge's
// host words, so the controls follow automation exactly as in the CLAP build.

#include <lv2/ui/ui.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "base/ref_cell.h"
#include "editor/editor_state.h"
#include "native/window.h"
#include "shell/link.h"
#include "shell/plugin_definition.h"

namespace orvane::lv2 {

/// One editor between instantiate and cleanup.
class Ui final : shell::LinkOutput {
 public:
  /// Opens the editor in the host's ui:parent window.
  static std::expected<std::unique_ptr<Ui>, std::string> create(const shell::OrvanePlugin& product,
                                                                LV2UI_Write_Function write,
                                                                LV2UI_Controller controller,
                                                                const LV2_Feature* const* features);
  ~Ui() override;

  /// The editor's X11 window, the widget the host embeds.
  LV2UI_Widget widget() const;
  /// A control port's new value from the host.
  void port_event(uint32_t port, uint32_t size, uint32_t format, const void* buffer) noexcept;
  /// One pass of the editor: window events, the view's tick, edits out to the host.
  int idle() noexcept;
  /// The host resized the parent: the nearest zoom step that fits.
  int resize(int width, int height) noexcept;

 private:
  Ui(const shell::OrvanePlugin& product, LV2UI_Write_Function write, LV2UI_Controller controller,
     std::unique_ptr<editor::EditorState> editor, shell::Link link);
  std::expected<void, std::string> open(uint64_t parent, const LV2UI_Resize* host_resize);

  void value(uint32_t index, float value) noexcept override;
  void gesture(uint32_t index, bool begin) noexcept override;

  const shell::OrvanePlugin& product_;
  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  const LV2UI_Touch* touch_ = nullptr;
  core::Size base_size_;
  base::RefCell<editor::EditorState> editor_;
  shell::Link link_;
  /// Declared last, so it closes (ending the view's gestures) while the editor still exists.
  std::optional<native::EmbeddedWindow> window_;
};

}  // namespace orvane::lv2
