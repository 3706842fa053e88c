#include "host/host.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/log.h"
#include "clap/abi/ext/params.h"
#include "clap/abi/ext/preset_load.h"
#include "clap/abi/ext/state.h"
#include "clap/abi/ext/thread_check.h"
#include "clap/abi/ext/timer_support.h"
#include "host/alloc_counter.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

void log_message(const abi::clap_host* host, abi::clap_log_severity severity, const char* msg) noexcept;

const abi::clap_host_log LOG{&log_message};
// The main-thread answer depends on which Host is asked; the audio-thread answer ignores the host
// and looks only at the calling thread.
const abi::clap_host_thread_check THREAD_CHECK{
    [](const abi::clap_host* h) noexcept { return static_cast<const Host*>(h->host_data)->is_main_thread(); },
    [](const abi::clap_host*) noexcept { return on_audio_thread(); },
};
Host& host_of(const abi::clap_host* h) { return *static_cast<Host*>(h->host_data); }

const abi::clap_host_params PARAMS{
    [](const abi::clap_host* h, uint32_t flags) noexcept {
      auto& host = host_of(h);
      // The vector has no lock, so only the main thread may append to it; a rescan from another
      // thread goes unrecorded but still reaches the listener.
      if (host.is_main_thread()) host.rescans.push_back(flags);
      if (host.listener()) host.listener()->rescan(flags);
    },
    [](const abi::clap_host* h, abi::clap_id id, uint32_t flags) noexcept {
      if (auto* listener = host_of(h).listener()) listener->clear(id, flags);
    },
    [](const abi::clap_host* h) noexcept {
      auto& host = host_of(h);
      if (host.is_main_thread()) ++host.flush_requests;
      if (host.listener()) host.listener()->request_flush();
    },
};
const abi::clap_host_gui GUI{
    [](const abi::clap_host* h) noexcept {
      if (auto* listener = host_of(h).listener()) listener->resize_hints_changed();
    },
    [](const abi::clap_host* h, uint32_t w, uint32_t hh) noexcept {
      auto& host = host_of(h);
      if (host.is_main_thread()) host.resize_requests.emplace_back(w, hh);
      // With no listener the answer is true, so a plug-in running without a window sees its resize
      // accepted.
      return host.listener() ? host.listener()->request_resize(w, hh) : true;
    },
    [](const abi::clap_host* h) noexcept {
      auto* listener = host_of(h).listener();
      return listener ? listener->request_show() : true;
    },
    [](const abi::clap_host* h) noexcept {
      auto* listener = host_of(h).listener();
      return listener ? listener->request_hide() : true;
    },
    [](const abi::clap_host* h, bool was_destroyed) noexcept {
      if (auto* listener = host_of(h).listener()) listener->gui_closed(was_destroyed);
    },
};
const abi::clap_host_state STATE{
    [](const abi::clap_host* h) noexcept { ++static_cast<Host*>(h->host_data)->dirty_marks; },
};

std::string text_or_empty(const char* text) { return text == nullptr ? std::string() : std::string(text); }

const abi::clap_host_preset_load PRESET_LOAD{
    [](const abi::clap_host* h, uint32_t kind, const char* location, const char* key, int32_t,
       const char* msg) noexcept {
      auto& host = host_of(h);
      if (!host.is_main_thread()) return;
      host.preset_reports.push_back({true, kind, text_or_empty(location), text_or_empty(key), text_or_empty(msg)});
    },
    [](const abi::clap_host* h, uint32_t kind, const char* location, const char* key) noexcept {
      auto& host = host_of(h);
      if (!host.is_main_thread()) return;
      host.preset_reports.push_back({false, kind, text_or_empty(location), text_or_empty(key), {}});
    },
};

const abi::clap_host_context_menu CONTEXT_MENU{
    [](const abi::clap_host* h, const abi::clap_context_menu_target* target,
       const abi::clap_context_menu_builder* builder) noexcept {
      auto* menus = host_of(h).context_menu();
      return menus != nullptr && builder != nullptr && menus->populate(target, builder);
    },
    [](const abi::clap_host* h, const abi::clap_context_menu_target* target, abi::clap_id action_id) noexcept {
      auto* menus = host_of(h).context_menu();
      return menus != nullptr && menus->perform(target, action_id);
    },
    [](const abi::clap_host* h) noexcept {
      auto* menus = host_of(h).context_menu();
      return menus != nullptr && menus->can_popup();
    },
    [](const abi::clap_host* h, const abi::clap_context_menu_target* target, int32_t screen, int32_t x,
       int32_t y) noexcept {
      auto* menus = host_of(h).context_menu();
      return menus != nullptr && menus->popup(target, screen, x, y);
    },
};

}  // namespace

// Timer registration needs the host's private counter, so it lives in the class scope.
struct TimerTable {
  static bool register_timer(const abi::clap_host* h, uint32_t period_ms, abi::clap_id* id) noexcept {
    auto& host = *static_cast<Host*>(h->host_data);
    // The table is the main thread's: the event loop reads it between its waits.
    if (id == nullptr || !host.is_main_thread()) return false;
    *id = host.next_timer_++;
    // Ids count up from 1 and unregistering gives none back: after timer 1 is removed the next one
    // gets 2, so a stale id does not hit a newer timer.
    host.timers[*id] = period_ms;
    return true;
  }
  static bool unregister_timer(const abi::clap_host* h, abi::clap_id id) noexcept {
    auto& host = *static_cast<Host*>(h->host_data);
    // The thread test comes first, so the map is not touched off the main thread. erase returns
    // the number of entries removed, which makes an unknown id or a second unregister give false.
    return host.is_main_thread() && host.timers.erase(id) == 1;
  }
};

namespace {
const abi::clap_host_timer_support TIMER_SUPPORT{&TimerTable::register_timer, &TimerTable::unregister_timer};

void log_message(const abi::clap_host* h, abi::clap_log_severity severity, const char* msg) noexcept {
  auto& host = *static_cast<Host*>(h->host_data);
  // A null message becomes an empty line, because a string_view must not be built from a null
  // pointer.
  host.record_log(severity, msg ? msg : "");
}
}  // namespace

// The table stores this, so the object has to stay at its address for as long as a plug-in holds
// the table; the deleted copy operations rule out moving it too.
Host::Host() : main_id_(std::this_thread::get_id()) {
  table_.clap_version = abi::CLAP_VERSION;
  table_.host_data = this;
  table_.name = "orvane-host";
  table_.vendor = "Quenby Labs";
  table_.url = "";
  table_.version = "0.3.1";
  table_.get_extension = &get_extension;
  table_.request_restart = [](const abi::clap_host*) noexcept {};
  table_.request_process = [](const abi::clap_host*) noexcept {};
  table_.request_callback = [](const abi::clap_host* h) noexcept {
    auto& host = *static_cast<Host*>(h->host_data);
    host.callback_requests.fetch_add(1, std::memory_order_relaxed);
    // The flag is set before the wake, so a main thread that sees the new count also finds the
    // flag; the other way round it could look too early and go back to sleep. Three requests
    // before the next look raise the counter by 3 but lead to one on_main_thread call.
    host.callback_wanted_.store(true, std::memory_order_release);
    host.wake_main();
  };
}

void Host::wake_main() noexcept {
  // A futex wake at most: safe on the audio thread.
  wakes_.fetch_add(1, std::memory_order_release);
  wakes_.notify_all();
  if (wake_fd_ >= 0) {
    // An eventfd takes writes of eight bytes and adds the value to its counter.
    const uint64_t one = 1;
    // A full counter already means "wake up", so a failed write loses nothing.
    [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
  }
}

uint32_t Host::wait_main(uint32_t seen) const noexcept {
  // Returns at once if the count has already moved on: with seen at 4 and the count at 6, the
  // caller gets 6 and handles both wakes in one pass.
  wakes_.wait(seen, std::memory_order_acquire);
  return wakes_.load(std::memory_order_acquire);
}

void Host::record_log(int32_t severity, std::string_view text) {
  std::lock_guard lock(log_mutex_);
  log_.push_back({severity, std::string(text)});
  // The view need not end in a null byte, hence the explicit length. Printing under the lock keeps
  // the echoed order the same as the stored one.
  if (echo_log_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// Returns a copy made under the lock, so the caller can read it while other threads go on logging.
std::vector<Host::LogLine> Host::log_lines() const {
  std::lock_guard lock(log_mutex_);
  return log_;
}

const void* Host::get_extension(const abi::clap_host* host, const char* id) noexcept {
  if (host == nullptr || id == nullptr) return nullptr;
  if (std::strcmp(id, abi::CLAP_EXT_LOG) == 0) return &LOG;
  if (std::strcmp(id, abi::CLAP_EXT_THREAD_CHECK) == 0) return &THREAD_CHECK;
  if (std::strcmp(id, abi::CLAP_EXT_PARAMS) == 0) return &PARAMS;
  if (std::strcmp(id, abi::CLAP_EXT_TIMER_SUPPORT) == 0) return &TIMER_SUPPORT;
  if (std::strcmp(id, abi::CLAP_EXT_GUI) == 0) return &GUI;
  if (std::strcmp(id, abi::CLAP_EXT_STATE) == 0) return &STATE;
  if (std::strcmp(id, abi::CLAP_EXT_PRESET_LOAD) == 0) return &PRESET_LOAD;
  if (std::strcmp(id, abi::CLAP_EXT_CONTEXT_MENU) == 0 && host_of(host).context_menu() != nullptr) return &CONTEXT_MENU;
  return nullptr;
}

}  // namespace orvane::host
