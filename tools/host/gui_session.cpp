#include "host/gui_session.h"

#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "clap/abi/ext/timer_support.h"
#include "core/raster/png.h"
#include "host/events.h"
#include "host/pending_file.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

// How long --screenshot waits for the editor's first frame.
constexpr int64_t SCREENSHOT_TIMEOUT_US = 10'000'000;
// How often it looks, when no timer of the plug-in wakes the loop sooner.
constexpr int SCREENSHOT_POLL_MS = 16;

int64_t now_us() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

uint64_t packed(uint32_t width, uint32_t height) { return uint64_t{width} << 32 | height; }

// The signals that end the host cleanly, read from a descriptor instead of a handler.
int signal_descriptor() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

void drain_descriptor(int fd, size_t record) {
  std::array<char, 256> bytes;
  while (fd >= 0 && ::read(fd, bytes.data(), record) > 0) {
  }
}

// The action id of the host's own item; the plug-in's ids count up from 0.
constexpr abi::clap_id HOST_ACTION = 1'000'000;

// A printed menu row per item the plug-in adds; entries only, as a plain menu takes them.
bool add_printed_item(const abi::clap_context_menu_builder* builder, abi::clap_context_menu_item_kind kind,
                      const void* data) noexcept {
  if (kind != abi::CLAP_CONTEXT_MENU_ITEM_ENTRY || data == nullptr) return false;
  const auto& entry = *static_cast<const abi::clap_context_menu_entry*>(data);
  try {
    static_cast<std::vector<std::string>*>(builder->ctx)
        ->push_back(fmt::format("menu-item {} {}{}", entry.action_id, entry.label != nullptr ? entry.label : "",
                                entry.is_enabled ? "" : " (disabled)"));
    return true;
  } catch (...) {
    return false;
  }
}

bool supports_entries(const abi::clap_context_menu_builder*, abi::clap_context_menu_item_kind kind) noexcept {
  return kind == abi::CLAP_CONTEXT_MENU_ITEM_ENTRY;
}

// An action id typed on stdin.
std::optional<abi::clap_id> read_action(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

GuiSession::GuiSession(Host& host, PluginInstance& instance, TopWindow& window, bridge::RingConsumer<ParamEvent> events)
    : host_(host),
      instance_(instance),
      window_(window),
      events_(std::move(events)),
      gui_(instance.extension<abi::clap_plugin_gui>(abi::CLAP_EXT_GUI)),
      params_(instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS)),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      signal_fd_(signal_descriptor()) {
  read_names();
  host_.set_wake_fd(wake_fd_.get());
  host_.set_listener(this);
}

GuiSession::~GuiSession() {
  close_editor();
  host_.set_listener(nullptr);
  host_.set_wake_fd(-1);
}

std::expected<void, std::string> GuiSession::open_editor(std::optional<double> scale, std::optional<double> zoom) {
  const abi::clap_plugin* plugin = instance_.plugin();
  if (gui_ == nullptr || !gui_->is_api_supported(plugin, abi::CLAP_WINDOW_API_X11, false)) {
    return std::unexpected("the plug-in has no editor to embed in an X11 window");
  }
  if (!gui_->create(plugin, abi::CLAP_WINDOW_API_X11, false)) return std::unexpected("the plug-in could not create its editor");
  editor_open_ = true;
  scale_ = scale;
  if (scale && !gui_->set_scale(plugin, *scale)) {
    fmt::print(stderr, "orvane-host: the editor ignores --scale and uses the display's own scale\n");
  }
  // Step 1: the size the editor opens at: its default, or the zoom a state restored.
  Size size;
  if (!gui_->get_size(plugin, &size.width, &size.height) || size.width == 0 || size.height == 0) {
    close_editor();
    return std::unexpected("the plug-in's editor reports no size");
  }
  // Step 2: a zoom on that, snapped to a size the editor can take.
  if (zoom && *zoom != 1.0) {
    Size zoomed{static_cast<uint32_t>(std::lround(size.width * *zoom)),
                static_cast<uint32_t>(std::lround(size.height * *zoom))};
    if (!gui_->can_resize(plugin)) {
      fmt::print(stderr, "orvane-host: the editor cannot be resized; --zoom is ignored\n");
    } else if (gui_->adjust_size(plugin, &zoomed.width, &zoomed.height) &&
               gui_->set_size(plugin, zoomed.width, zoomed.height)) {
      size = zoomed;
    } else {
      fmt::print(stderr, "orvane-host: the editor refused the size {}x{}\n", zoomed.width, zoomed.height);
    }
  }
  // Step 3: the window around it, then the editor inside.
  size_ = size;
  window_.resize(size.width, size.height);
  apply_hints();
  window_.flush();
  abi::clap_window parent{};
  parent.api = abi::CLAP_WINDOW_API_X11;
  parent.x11 = window_.id();
  if (!gui_->set_parent(plugin, &parent)) {
    close_editor();
    return std::unexpected("the plug-in's editor could not embed in the host's window");
  }
  gui_->show(plugin);
  window_.map();
  window_.flush();
  return {};
}

void GuiSession::close_editor() {
  if (!editor_open_) return;
  editor_open_ = false;
  gui_->destroy(instance_.plugin());
}

void GuiSession::read_names() {
  names_.clear();
  if (params_ == nullptr) return;
  const uint32_t count = params_->count(instance_.plugin());
  for (uint32_t i = 0; i < count; ++i) {
    abi::clap_param_info info{};
    if (params_->get_info(instance_.plugin(), i, &info)) names_[info.id] = info.name;
  }
}

void GuiSession::print(const ParamEvent& event) {
  const auto name = names_.find(event.id);
  const std::string line = param_event_line(event, name == names_.end() ? "?" : std::string_view(name->second));
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void GuiSession::drain() {
  while (const auto event = events_.pop()) print(*event);
  // While the plug-in is active its processing flushes; once inactive, this thread does.
  if (!instance_.active() && flush_wanted_.exchange(false) && params_ != nullptr) {
    EventList none;
    EventList sent;
    params_->flush(instance_.plugin(), none.input(), sent.output());
    each_param_event(sent, [&](const ParamEvent& event) { print(event); });
  }
}

void GuiSession::want(std::atomic<bool>& flag) {
  flag.store(true, std::memory_order_release);
  host_.wake_main();
}

bool GuiSession::request_resize(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF) return false;
  resize_wanted_.store(packed(width, height), std::memory_order_release);
  host_.wake_main();
  return true;
}

bool GuiSession::request_show() {
  want(show_wanted_);
  return true;
}

bool GuiSession::request_hide() {
  want(hide_wanted_);
  return true;
}

void GuiSession::resize_hints_changed() { want(hints_wanted_); }

void GuiSession::gui_closed(bool was_destroyed) {
  if (was_destroyed) want(closed_wanted_);
}

// Kept even while the audio thread processes (its next block is the flush then), so a
// request that races the end of processing is still served once the plug-in is inactive.
void GuiSession::request_flush() { want(flush_wanted_); }

void GuiSession::rescan(uint32_t) { want(rescan_wanted_); }

void GuiSession::clear(uint32_t, uint32_t) {}

void GuiSession::apply_hints() {
  const abi::clap_plugin* plugin = instance_.plugin();
  abi::clap_gui_resize_hints hints{};
  const bool resizable = editor_open_ && gui_->can_resize(plugin) && gui_->get_resize_hints(plugin, &hints);
  window_.set_size_hints(resizable ? &hints : nullptr, size_.width, size_.height);
}

void GuiSession::apply_requests() {
  if (const uint64_t size = resize_wanted_.exchange(0, std::memory_order_acq_rel); size != 0 && editor_open_) {
    // Accepted: the editor has resized itself, the window follows.
    size_ = {static_cast<uint32_t>(size >> 32), static_cast<uint32_t>(size & 0xFFFFFFFF)};
    window_.resize(size_.width, size_.height);
    apply_hints();
  }
  if (hints_wanted_.exchange(false)) apply_hints();
  if (show_wanted_.exchange(false)) window_.map();
  if (hide_wanted_.exchange(false)) window_.unmap();
  if (rescan_wanted_.exchange(false)) read_names();
  if (closed_wanted_.exchange(false) && editor_open_) {
    fmt::print(stderr, "orvane-host: the plug-in closed its editor\n");
    close_editor();
    quit_ = true;
  }
}

// The user (or the window manager) resized the window: the editor is asked for the nearest
// size it can take, and the window is put to that size when it differs.
void GuiSession::follow_window(Size size) {
  if (size == size_ || !editor_open_) return;
  const abi::clap_plugin* plugin = instance_.plugin();
  Size adjusted = size;
  if (gui_->can_resize(plugin) && gui_->adjust_size(plugin, &adjusted.width, &adjusted.height) &&
      gui_->set_size(plugin, adjusted.width, adjusted.height)) {
    size_ = adjusted;
  }
  if (size_ != size) window_.resize(size_.width, size_.height);
}

// Commands on stdin, one a line: "reopen" closes the editor and opens it again, "close"
// ends the host as the window's close button does, "perform ACTION" performs an item of
// the menu popped up last. False when the input was not understood.
bool GuiSession::read_commands() {
  std::array<char, 1024> bytes;
  const ssize_t n = ::read(STDIN_FILENO, bytes.data(), bytes.size());
  if (n <= 0) {
    stdin_open_ = false;
    return true;
  }
  for (const CommandLine& line : stdin_lines_.feed({bytes.data(), static_cast<size_t>(n)})) {
    if (line == CommandLine{"close"}) {
      quit_ = true;
    } else if (line.text.starts_with("perform ") && !line.cut) {
      const auto action = read_action(line.text.substr(8));
      const bool ours = action == HOST_ACTION && menu_target_ && perform(&*menu_target_, *action);
      if (!ours && (!action || !menu_target_ || menus_ == nullptr ||
                    !menus_->perform(instance_.plugin(), &*menu_target_, *action))) {
        fmt::print(stderr, "orvane-host: nothing to perform for \"{}\"\n", line.text);
      }
    } else if (line == CommandLine{"reopen"}) {
      close_editor();
      if (auto opened = open_editor(scale_, std::nullopt); !opened) {
        fmt::print(stderr, "orvane-host: {}\n", opened.error());
        quit_ = true;
      }
    } else if (!line.text.empty()) {
      fmt::print(stderr, "orvane-host: unknown command \"{}{}\" (commands: reopen, close, perform ACTION)\n", line.text,
                 line.cut ? "..." : "");
    }
  }
  return true;
}

void GuiSession::offer_context_menu(bool popup) {
  popup_ = popup;
  menus_ = instance_.extension<abi::clap_plugin_context_menu>(abi::CLAP_EXT_CONTEXT_MENU);
  host_.set_context_menu(this);
}

bool GuiSession::populate(const abi::clap_context_menu_target*, const abi::clap_context_menu_builder* builder) {
  // The host's own item, as a DAW puts automation beside the plug-in's items.
  const abi::clap_context_menu_entry automate{"Show Automation", true, HOST_ACTION};
  return builder->add_item(builder, abi::CLAP_CONTEXT_MENU_ITEM_ENTRY, &automate);
}

bool GuiSession::perform(const abi::clap_context_menu_target* target, abi::clap_id action_id) {
  if (action_id != HOST_ACTION) return false;
  fmt::print("host-action {} {}\n", action_id, target != nullptr ? target->id : 0);
  std::fflush(stdout);
  return true;
}

bool GuiSession::popup(const abi::clap_context_menu_target* target, int32_t, int32_t x, int32_t y) {
  if (menus_ == nullptr) return false;
  try {
    std::vector<std::string> items;
    abi::clap_context_menu_builder builder{&items, &add_printed_item, &supports_entries};
    if (!populate(target, &builder) || !menus_->populate(instance_.plugin(), target, &builder)) return false;
    menu_target_ = target != nullptr ? *target : abi::clap_context_menu_target{abi::CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL, 0};
    if (menu_target_->kind == abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM) {
      const auto name = names_.find(menu_target_->id);
      fmt::print("menu {} {} at {} {}\n", menu_target_->id, name != names_.end() ? name->second : "", x, y);
    } else {
      fmt::print("menu global at {} {}\n", x, y);
    }
    for (const std::string& item : items) fmt::print("{}\n", item);
    std::fflush(stdout);
    return true;
  } catch (...) {
    return false;
  }
}

// The frame is taken once the editor has drawn and two looks a tick apart agree: a
// presenter may push its first frame in several pieces, and a grab between them would
// catch half a picture.
std::expected<bool, std::string> GuiSession::try_screenshot(const std::string& path) {
  if (!window_.child_has_drawn()) return false;
  auto image = window_.grab();
  if (!image) return std::unexpected(image.error());
  const bool settled = std::ranges::equal(image->words(), last_grab_.words()) && image->width() == last_grab_.width();
  last_grab_ = std::move(*image);
  if (!settled) return false;
  const auto png = core::encode_png(last_grab_);
  if (!png) return std::unexpected(fmt::format("cannot encode the screenshot: {}", png.error()));
  auto file = PendingFile::create(path);
  if (!file) return std::unexpected(file.error());
  if (auto written = file->write(png->data(), png->size()); !written) return std::unexpected(written.error());
  if (auto committed = file->commit(); !committed) return std::unexpected(committed.error());
  return true;
}

std::expected<void, std::string> GuiSession::run(const std::optional<std::string>& screenshot) {
  const abi::clap_plugin* plugin = instance_.plugin();
  const auto* timer_ext = instance_.extension<abi::clap_plugin_timer_support>(abi::CLAP_EXT_TIMER_SUPPORT);
  const int64_t started = now_us();
  // The server reads back only what is on the screen.
  if (const auto [width, height] = window_.screen_size(); screenshot && (size_.width > width || size_.height > height)) {
    return std::unexpected(fmt::format("the editor ({}x{}) is larger than the screen ({}x{}), so it cannot be grabbed",
                                       size_.width, size_.height, width, height));
  }
  while (!quit_) {
    // Step 1: sleep until the server, the audio thread, stdin, a signal or a timer has something.
    window_.flush();
    timers_.follow(host_.timers, now_us());
    int timeout = timers_.timeout_ms(now_us());
    if (screenshot) timeout = timeout < 0 ? SCREENSHOT_POLL_MS : std::min(timeout, SCREENSHOT_POLL_MS);
    std::array<pollfd, 4> fds{{{window_.fd(), POLLIN, 0},
                               {wake_fd_.get(), POLLIN, 0},
                               {signal_fd_.get(), POLLIN, 0},
                               {stdin_open_ ? STDIN_FILENO : -1, POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      return std::unexpected(fmt::format("the event loop failed: {}", std::strerror(errno)));
    }
    if (fds[2].revents != 0) {
      drain_descriptor(signal_fd_.get(), sizeof(signalfd_siginfo));
      quit_ = true;
    }
    drain_descriptor(wake_fd_.get(), sizeof(uint64_t));
    if (fds[3].revents != 0) read_commands();

    // Step 2: what the window manager did, then what the plug-in asked for.
    if (window_.broken()) return std::unexpected("the connection to the X server was lost");
    for (const WindowEvent& event : window_.take_events()) {
      if (event.kind == WindowEvent::Kind::Close) quit_ = true;
      if (event.kind == WindowEvent::Kind::Resized) follow_window({event.width, event.height});
    }
    if (host_.take_callback_request()) plugin->on_main_thread(plugin);
    apply_requests();
    drain();

    // Step 3: the timers that are due.
    if (timer_ext != nullptr) {
      for (const uint32_t id : timers_.take_due(now_us())) {
        if (host_.timers.contains(id)) timer_ext->on_timer(plugin, id);
      }
    }

    // Step 4: the first frame, when asked for.
    if (screenshot && editor_open_) {
      const auto taken = try_screenshot(*screenshot);
      if (!taken) return std::unexpected(taken.error());
      if (*taken) return {};
      if (now_us() - started > SCREENSHOT_TIMEOUT_US) {
        return std::unexpected("the editor presented no frame within 10 seconds");
      }
    }
  }
  return {};
}

}  // namespace orvane::host
