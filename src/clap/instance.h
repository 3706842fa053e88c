#pragma once
// One plug-in instance behind a clap_plugin table: `Shared` (any thread), `MainThread`
// (host main thread only) and, while activated, the audio-thread `Processor`. Every C
// callback is a static noexcept function that finds the instance through plugin_data and
// refuses calls that arrive out of order.

#include <memory>
#include <optional>
#include <vector>

#include "base/ref_cell.h"
#include "bridge/link.h"
#include "clap/abi/ext/timer_support.h"
#include "clap/abi/host.h"
#include "clap/abi/plugin.h"
#include "clap/link_events.h"
#include "shell/plugin_definition.h"
#include "clap/processor.h"
#include "clap/shared.h"
#include "editor/editor_state.h"
#include "native/window.h"

namespace orvane::clap {

/// The host timer this instance registered.
struct HostTimer {
  const abi::clap_host_timer_support* table;
  abi::clap_id id;
};

/// The host main thread's part of an instance.
struct MainThread {
  MainThread(const abi::clap_host* host, Shared& shared, std::unique_ptr<editor::EditorState> editor, shell::Link link)
      : host(host), shared(&shared), base_size(editor->layout().size), editor(std::move(editor)), link(std::move(link)) {}

  const abi::clap_host* host;
  Shared* shared;
  /// The editor's logical size at zoom 1.
  core::Size base_size;
  /// Every main-thread entry point borrows it for one call and skips its work when a
  /// re-entrant call finds it already borrowed.
  base::RefCell<editor::EditorState> editor;
  /// Present while the instance is not activated.
  std::optional<shell::Link> link;
  std::optional<HostTimer> timer;
  /// The scale the host set through the GUI extension; the display's is used until then.
  std::optional<double> host_scale;
  float zoom = 1.0f;
  /// The host's mapping and automation colours by table index (0: none); never saved.
  std::vector<uint32_t> mapping_colours;
  std::vector<uint32_t> automation_colours;
  /// The editor's preset load count when the host was last told what is loaded.
  uint64_t told_loads = 0;
  /// A zoom a project restored while the window was open and the host refused to resize
  /// for: the next window opens at it and saved state keeps it.
  std::optional<float> restored_zoom;
  /// Declared last, so it closes (ending the view's gestures) while the editor still exists.
  std::optional<native::EmbeddedWindow> window;

  /// The editor with the host's latest values taken in, or nothing while a re-entrant call
  /// holds it; every entry point that reads or changes the editor goes through here.
  std::optional<base::RefCell<editor::EditorState>::RefMut> pumped_editor();
  /// When the editor posted edits and the host is not processing, asks the host for a
  /// parameter flush so the edits still reach it. Skipped while the editor is in use.
  void request_flush_if_wanted() noexcept;

  /// Pixels per logical unit of the editor window: the host's scale when it set one, else
  /// the display's, so sizes the host is told and the window's real size always agree.
  double scale();
  /// The zoom a save should store.
  float saved_zoom() const { return restored_zoom.value_or(zoom); }
  /// Takes a zoom from a loaded project: at once without a window, else when the host
  /// accepts the new size.
  void restore_zoom(float restored);
  /// Carries out what the editor asked of the host from inside its own calls, now that
  /// none is running: a zoom, and the host's menu for a parameter.
  void take_editor_requests();
  /// Takes the zoom the editor's menu asked for, if any: the window follows when the host
  /// accepts the new size, and keeps its size, saying nothing, when it refuses.
  void take_editor_zoom();
  /// Asks the host to pop up its menu for the parameter the editor names; when the host
  /// does not, the editor's own menu for the control opens instead.
  void take_host_menu();
  /// Tells the editor whether the host pops up menus of its own for the open window.
  void offer_host_menu();
  /// Tells the editor which zoom the window shows, among the steps it offers.
  void show_zoom();
  /// Unregisters the host timer and closes the window.
  void close_gui() noexcept;
  /// Makes the next `scale` read the display's `Xft.dpi` again.
  void forget_display_scale() noexcept { display_scale_.reset(); }

 private:
  std::optional<double> display_scale_;
};

/// The generic adapter implementing every CLAP callback over a product.
class Clap {
 public:
  /// A new instance for `host`; nothing of the product is built until init.
  static const abi::clap_plugin* create(const shell::OrvanePlugin& product, const abi::clap_plugin_descriptor* desc,
                                        const abi::clap_host* host) noexcept;

  /// The instance behind a plug-in table handed back by the host; null for a null table.
  static Clap* from(const abi::clap_plugin* plugin) noexcept;

  const shell::OrvanePlugin& product() const { return product_; }
  const abi::clap_host* host() const { return host_; }
  std::span<const model::ParamSpec> table() const { return product_.ui().params; }
  /// Null before init.
  Shared* shared() { return shared_.get(); }
  /// Null before init.
  MainThread* main() { return main_.get(); }
  /// Null unless activated.
  Processor* processor() { return processor_.get(); }

  /// Reports an error the audio thread left behind, from the main thread.
  void report_pending() noexcept;

 private:
  Clap(const shell::OrvanePlugin& product, const abi::clap_plugin_descriptor* desc, const abi::clap_host* host);

  static bool init(const abi::clap_plugin* plugin) noexcept;
  static void destroy(const abi::clap_plugin* plugin) noexcept;
  static bool activate(const abi::clap_plugin* plugin, double sample_rate, uint32_t min_frames,
                       uint32_t max_frames) noexcept;
  static void deactivate(const abi::clap_plugin* plugin) noexcept;
  static bool start_processing(const abi::clap_plugin* plugin) noexcept;
  static void stop_processing(const abi::clap_plugin* plugin) noexcept;
  static void reset(const abi::clap_plugin* plugin) noexcept;
  static abi::clap_process_status process(const abi::clap_plugin* plugin, const abi::clap_process* process) noexcept;
  static const void* get_extension(const abi::clap_plugin* plugin, const char* id) noexcept;
  static void on_main_thread(const abi::clap_plugin* plugin) noexcept;

  std::expected<void, std::string> build() noexcept;
  std::expected<void, std::string> start(double sample_rate) noexcept;

  abi::clap_plugin plugin_;
  const shell::OrvanePlugin& product_;
  const abi::clap_host* host_;
  std::unique_ptr<Shared> shared_;
  std::unique_ptr<MainThread> main_;
  std::unique_ptr<Processor> processor_;
};

}  // namespace orvane::clap
