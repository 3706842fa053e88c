#pragma once
// The host side of CLAP as orvane-host offers it: log, thread-check, params, timer-support,
// gui, state and preset-load. Everything a plug-in asks of the host is recorded so tests
// can check it.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "clap/abi/ext/context_menu.h"
#include "clap/abi/host.h"

namespace orvane::host {

/// What a host with a window does about the plug-in's requests; without one the host only
/// records them. Each call may come from any thread, so an implementation hands work that
/// belongs on the main thread over to it.
class HostListener {
 public:
  virtual ~HostListener() = default;
  virtual bool request_resize(uint32_t width, uint32_t height) = 0;
  virtual bool request_show() = 0;
  virtual bool request_hide() = 0;
  virtual void resize_hints_changed() = 0;
  virtual void gui_closed(bool was_destroyed) = 0;
  virtual void request_flush() = 0;
  virtual void rescan(uint32_t flags) = 0;
  virtual void clear(uint32_t param_id, uint32_t flags) = 0;
};

/// The host side of the context-menu extension, offered only while one is set: the host's
/// own menu, popped up for the plug-in and filled with the plug-in's items. Main thread.
class ContextMenuHost {
 public:
  virtual ~ContextMenuHost() = default;
  virtual bool populate(const clap::abi::clap_context_menu_target* target,
                        const clap::abi::clap_context_menu_builder* builder) = 0;
  virtual bool perform(const clap::abi::clap_context_menu_target* target, clap::abi::clap_id action_id) = 0;
  virtual bool can_popup() = 0;
  virtual bool popup(const clap::abi::clap_context_menu_target* target, int32_t screen_index, int32_t x, int32_t y) = 0;
};

/// One host, shared by the instances it creates.
class Host {
 public:
  /// A host whose main thread is the calling thread.
  Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  /// The C table to hand to create_plugin.
  const clap::abi::clap_host* clap() const { return &table_; }

  /// One message the plug-in logged.
  struct LogLine {
    int32_t severity;
    std::string text;
  };
  /// Messages logged so far (any thread).
  std::vector<LogLine> log_lines() const;
  /// Also print logged messages on stderr, as a command-line host does.
  void set_echo_log(bool echo) { echo_log_ = echo; }

  /// Flags of every params rescan requested, in order.
  std::vector<uint32_t> rescans;
  /// How often the plug-in asked for a parameter flush.
  int flush_requests = 0;
  /// How often the plug-in asked for on_main_thread (from any thread).
  std::atomic<int> callback_requests{0};
  /// Sizes of every request_resize, in order.
  std::vector<std::pair<uint32_t, uint32_t>> resize_requests;
  /// How often the plug-in marked its state dirty.
  int dirty_marks = 0;
  /// What the plug-in told the host's preset-load extension: a load that failed (with its
  /// message) or the preset that is loaded now.
  struct PresetReport {
    bool failed;
    uint32_t kind;
    std::string location;
    std::string key;
    std::string message;
  };
  /// Every preset-load report, in order (main thread).
  std::vector<PresetReport> preset_reports;
  /// Registered timers: id to period in milliseconds.
  std::map<uint32_t, uint32_t> timers;

  /// Records one logged message (the log extension calls this from any thread).
  void record_log(int32_t severity, std::string_view text);
  /// True on the thread that created the host.
  bool is_main_thread() const { return std::this_thread::get_id() == main_id_; }

  /// Offers the context-menu extension, answered by `menus` (null: the extension is not offered).
  void set_context_menu(ContextMenuHost* menus) { context_menu_ = menus; }
  ContextMenuHost* context_menu() const { return context_menu_; }

  /// Passes the plug-in's window and parameter requests on to `listener` as well (null: none).
  void set_listener(HostListener* listener) { listener_ = listener; }
  HostListener* listener() const { return listener_; }
  /// Also makes wake_main write to `fd` (an eventfd opened non-blocking; -1: none), so a
  /// main thread waiting in poll wakes up.
  void set_wake_fd(int fd) { wake_fd_ = fd; }

  /// Wakes the main thread from wait_main; any thread may call it, and it never locks or
  /// allocates, so the audio thread may too.
  void wake_main() noexcept;
  /// How often wake_main was called so far, to hand to wait_main.
  uint32_t main_wakes() const noexcept { return wakes_.load(std::memory_order_acquire); }
  /// Sleeps until wake_main is called after `seen` was read from main_wakes; the new count.
  uint32_t wait_main(uint32_t seen) const noexcept;
  /// True once after the plug-in asked for on_main_thread (any number of times), for the
  /// main thread to make that call.
  bool take_callback_request() noexcept { return callback_wanted_.exchange(false, std::memory_order_acq_rel); }

 private:
  friend struct TimerTable;
  static const void* get_extension(const clap::abi::clap_host* host, const char* id) noexcept;

  clap::abi::clap_host table_{};
  std::thread::id main_id_;
  mutable std::mutex log_mutex_;
  std::vector<LogLine> log_;
  bool echo_log_ = false;
  HostListener* listener_ = nullptr;
  ContextMenuHost* context_menu_ = nullptr;
  int wake_fd_ = -1;
  uint32_t next_timer_ = 1;
  std::atomic<uint32_t> wakes_{0};
  std::atomic<bool> callback_wanted_{false};
};

}  // namespace orvane::host
