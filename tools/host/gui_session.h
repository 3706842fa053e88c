#pragma once
// One plug-in editor embedded in the host's top-level window, and the main thread's event
// loop around it: the window's events, the plug-in's timers and on_main_thread requests,
// commands on stdin, and the parameter events the audio thread hands over, printed one
// line each. Requests the plug-in makes of the host (from any thread) are noted in atomics
// and acted on by the loop, so every call into the plug-in comes from the main thread and
// none re-enters the call that made the request.

#include <atomic>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>

#include "bridge/ring.h"
#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/params.h"
#include "core/pixels.h"
#include "host/command_lines.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/param_event.h"
#include "host/timer_clock.h"
#include "host/top_window.h"
#include "base/unique_fd.h"

namespace orvane::host {

/// A width and height in physical pixels.
struct Size {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const Size&) const = default;
};

/// The host's side of an open editor.
class GuiSession final : public HostListener, public ContextMenuHost {
 public:
  /// A session for `instance` (created on `host`) in `window`, printing the parameter
  /// events that arrive through `events`. It listens to the host until destroyed.
  GuiSession(Host& host, PluginInstance& instance, TopWindow& window, bridge::RingConsumer<ParamEvent> events);
  ~GuiSession() override;
  GuiSession(const GuiSession&) = delete;
  GuiSession& operator=(const GuiSession&) = delete;

  /// Creates the editor at `scale` and its opening size times `zoom`, embeds it and shows
  /// the window; the error is one line for the user. A reopened editor gets the same scale.
  std::expected<void, std::string> open_editor(std::optional<double> scale, std::optional<double> zoom);
  /// Destroys the editor, when open.
  void close_editor();

  /// Runs the loop until the window is closed, a signal or "close" on stdin ends it, or,
  /// with `screenshot`, until the editor's first frame is written there.
  std::expected<void, std::string> run(const std::optional<std::string>& screenshot);

  /// Prints whatever is still in the ring, and flushes the parameters on this thread when
  /// the plug-in asked for it and is not active (while active, its processing flushes).
  void drain();

  bool request_resize(uint32_t width, uint32_t height) override;
  bool request_show() override;
  bool request_hide() override;
  void resize_hints_changed() override;
  void gui_closed(bool was_destroyed) override;
  void request_flush() override;
  void rescan(uint32_t flags) override;
  void clear(uint32_t param_id, uint32_t flags) override;

  /// Offers the host side of the context menu, with its one item of its own. With `popup`
  /// the host pops up menus: it prints the items the plug-in hands it ("menu ID NAME at X Y",
  /// then "menu-item ACTION LABEL" lines) and "perform ACTION" on stdin performs one of
  /// them. Its own item, performed, prints "host-action ACTION ID".
  void offer_context_menu(bool popup);
  bool populate(const clap::abi::clap_context_menu_target* target,
                const clap::abi::clap_context_menu_builder* builder) override;
  bool perform(const clap::abi::clap_context_menu_target* target, clap::abi::clap_id action_id) override;
  bool can_popup() override { return popup_; }
  bool popup(const clap::abi::clap_context_menu_target* target, int32_t screen_index, int32_t x, int32_t y) override;

 private:
  // Asks the loop to act on the main thread; any thread.
  void want(std::atomic<bool>& flag);
  void read_names();
  void print(const ParamEvent& event);
  void apply_requests();
  void follow_window(Size size);
  void apply_hints();
  bool read_commands();
  std::expected<bool, std::string> try_screenshot(const std::string& path);

  Host& host_;
  PluginInstance& instance_;
  TopWindow& window_;
  bridge::RingConsumer<ParamEvent> events_;
  const clap::abi::clap_plugin_gui* gui_;
  const clap::abi::clap_plugin_params* params_;
  std::map<uint32_t, std::string> names_;
  const clap::abi::clap_plugin_context_menu* menus_ = nullptr;
  bool popup_ = false;
  // The target of the menu popped up last, which "perform" acts on.
  std::optional<clap::abi::clap_context_menu_target> menu_target_;
  TimerClock timers_;
  bool editor_open_ = false;
  std::optional<double> scale_;
  bool quit_ = false;
  /// The editor's size as the host last set or accepted it.
  Size size_;
  /// The last look at the window while waiting for a settled first frame.
  core::Image last_grab_;
  base::UniqueFd wake_fd_;
  base::UniqueFd signal_fd_;
  CommandLines stdin_lines_;
  bool stdin_open_ = true;

  // Requests from any thread, acted on by the loop.
  std::atomic<uint64_t> resize_wanted_{0};  // width << 32 | height; 0: none
  std::atomic<bool> show_wanted_{false};
  std::atomic<bool> hide_wanted_{false};
  std::atomic<bool> hints_wanted_{false};
  std::atomic<bool> closed_wanted_{false};
  std::atomic<bool> rescan_wanted_{false};
  std::atomic<bool> flush_wanted_{false};
};

}  // namespace orvane::host
