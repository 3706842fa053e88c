#include "native/x11/x11_shell.h"

#include <xcb/xcb.h>
#include <xcb/xcb_cursor.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>

#include <fmt/format.h>

#include "base/file_uri.h"
#include "native/shell/clock.h"
#include "native/shell/window_size.h"
#include "native/x11/atoms.h"
#include "native/x11/clipboard.h"
#include "native/x11/drop_target.h"
#include "native/x11/keyboard.h"
#include "native/x11/resources.h"
#include "native/x11/waker.h"
#include "native/x11/x11_surface.h"

namespace orvane::native::x11 {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// `xcb_connect` returns an object even when it fails, and that one needs disconnecting too, so the
// owner is set up before the error check.
struct ConnectionCloser {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// Walks to the screen with the given index; null when the server has fewer screens. The result
// points into the connection's setup data, so it lives as long as the connection and is not freed.
xcb_screen_t* screen_of(xcb_connection_t* connection, int number) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; it.rem > 0 && number > 0; --number) xcb_screen_next(&it);
  return it.rem > 0 ? it.data : nullptr;
}

double scale_of_screen(xcb_connection_t* connection, xcb_screen_t* screen, xcb_atom_t resource_manager) {
  return scale_from_resources(read_resources(connection, screen->root, resource_manager));
}

core::Modifiers modifiers_of(uint16_t state) {
  const bool control = (state & XCB_MOD_MASK_CONTROL) != 0;
  // Control fills both of the last two fields, so code testing either one sees the key.
  return {(state & XCB_MOD_MASK_SHIFT) != 0, (state & XCB_MOD_MASK_1) != 0, control, control};
}

// Buttons 4 to 7 are wheel turns and are filtered out by `wheel_of` before this is called. An
// unlisted button keeps its X number.
PointerButton button_of(uint8_t detail) {
  switch (detail) {
    case 1: return {PointerButton::Tag::Left, 0};
    case 2: return {PointerButton::Tag::Middle, 0};
    case 3: return {PointerButton::Tag::Right, 0};
    case 8: return {PointerButton::Tag::Back, 0};
    case 9: return {PointerButton::Tag::Forward, 0};
    default: return {PointerButton::Tag::Other, detail};
  }
}

// X11 reports wheel turns as presses of buttons 4 to 7, one per notch.
std::optional<core::Delta> wheel_of(uint8_t detail) {
  // Button 4 is a notch up and gives a positive `dy`; button 6 is a notch to the left and gives a
  // negative `dx`. An empty result means a real button, which is how the press and release cases
  // tell them apart.
  switch (detail) {
    case 4: return core::Delta{0.0f, 1.0f};
    case 5: return core::Delta{0.0f, -1.0f};
    case 6: return core::Delta{-1.0f, 0.0f};
    case 7: return core::Delta{1.0f, 0.0f};
    default: return std::nullopt;
  }
}

// The theme names of the pointer shapes, in CursorShape order, each with the core cursor
// font's name as a fallback for servers without a cursor theme.
constexpr std::array<std::array<const char*, 2>, 6> CURSOR_NAMES{{
    {"default", "left_ptr"},
    {"pointer", "hand2"},
    {"grabbing", "fleur"},
    {"ns-resize", "sb_v_double_arrow"},
    {"ew-resize", "sb_h_double_arrow"},
    {"text", "xterm"},
}};

// Releases a cursor context.
struct CursorContextFree {
  void operator()(xcb_cursor_context_t* context) const { xcb_cursor_context_free(context); }
};
using CursorContextPtr = std::unique_ptr<xcb_cursor_context_t, CursorContextFree>;

// The cursors loaded so far, one slot per shape, freed on the connection that loaded them.
class CursorSet {
 public:
  explicit CursorSet(xcb_connection_t* connection) : connection_(connection) {}
  CursorSet(const CursorSet&) = delete;
  CursorSet& operator=(const CursorSet&) = delete;
  ~CursorSet() { clear(); }

  xcb_cursor_t& operator[](size_t index) { return cursors_[index]; }
  void clear() {
    for (xcb_cursor_t& cursor : cursors_) {
      if (cursor != XCB_CURSOR_NONE) xcb_free_cursor(connection_, cursor);
      cursor = XCB_CURSOR_NONE;
    }
  }

 private:
  xcb_connection_t* connection_;
  std::array<xcb_cursor_t, CURSOR_NAMES.size()> cursors_{};
};

class X11Window : public ShellWindow {
 public:
  X11Window(Connection connection, xcb_screen_t* screen, xcb_window_t parent, double scale,
            std::function<void()> wake)
      : connection_(std::move(connection)),
        screen_(screen),
        parent_(parent),
        scale_(scale),
        wake_(std::move(wake)),
        atoms_(Atoms::intern(connection_.get())),
        keyboard_(connection_.get()),
        cursors_(connection_.get()) {}

  ~X11Window() override {
    waker_.reset();
    handler_.reset();
    drop_target_.reset();
    xcb_connection_t* c = connection_.get();
    if (window_ != XCB_WINDOW_NONE) xcb_destroy_window(c, window_);
    // Freed while the connection still has to answer the round trip below.
    cursors_.clear();
    cursor_context_.reset();
    // One round trip: once the host's destroy call returns, the server has removed the
    // window and its proxy, so a host that rebuilds its window at once finds neither.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }

  std::expected<void, std::string> create(std::string_view title, core::Size logical) {
    xcb_connection_t* c = connection_.get();
    Reply<xcb_get_geometry_reply_t> parent(xcb_get_geometry_reply(c, xcb_get_geometry(c, parent_), nullptr),
                                           &std::free);
    if (!parent) return std::unexpected(fmt::format("the host's window 0x{:x} does not exist", parent_));
    width_ = window_pixels(logical.w, scale_);
    height_ = window_pixels(logical.h, scale_);
    window_ = xcb_generate_id(c);
    // No background: the server never clears the window to a colour before we draw, so
    // resizes do not flash. Gravity keeps the old pixels in place until the new frame.
    const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                            XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_PRESS |
                            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                            XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                            XCB_EVENT_MASK_FOCUS_CHANGE;
    // The root visual with its own colormap and border, so a host window of another depth
    // (an ARGB top-level) still takes the child.
    const std::array<uint32_t, 5> values{XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, events,
                                         screen_->default_colormap};
    Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_create_window_checked(
                                 c, screen_->root_depth, window_, parent_, 0, 0, static_cast<uint16_t>(width_),
                                 static_cast<uint16_t>(height_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                                 XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK |
                                     XCB_CW_COLORMAP,
                                 values.data())),
        &std::free);
    if (error) {
      window_ = XCB_WINDOW_NONE;
      return std::unexpected(fmt::format("X11 could not create the editor window (error {})", error->error_code));
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, atoms_.wm_name, atoms_.utf8_string, 8,
                        static_cast<uint32_t>(title.size()), title.data());
    // XEmbed version 0, mapped: embedders that speak XEmbed show us without waiting.
    const std::array<uint32_t, 2> xembed{0, 1};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, atoms_.xembed_info, atoms_.xembed_info, 32, 2,
                        xembed.data());
    drop_target_ = std::make_unique<DropTarget>(c, atoms_, window_, screen_->root, base::host_name(),
                                                [this](const WindowEvent& event) { return deliver(event); });
    drop_target_->announce(top_level());
    xcb_cursor_context_t* cursor_context = nullptr;
    if (xcb_cursor_context_new(c, screen_, &cursor_context) >= 0) cursor_context_.reset(cursor_context);
    // Some hosts never call show: the window is mapped from the start.
    xcb_map_window(c, window_);
    xcb_flush(c);
    return {};
  }

  void set_handler(std::unique_ptr<WindowHandler> handler) { handler_ = std::move(handler); }

  // Only sets a flag, so several requests between two pumps cost one draw.
  void request_redraw() override { redraw_ = true; }

  std::expected<void, std::string> set_scale(double scale, core::Size logical) override {
    scale_ = scale;
    return request_resize(logical);
  }

  std::expected<void, std::string> request_resize(core::Size logical) override {
    const std::array<uint32_t, 2> size{window_pixels(logical.w, scale_), window_pixels(logical.h, scale_)};
    xcb_configure_window(connection_.get(), window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size.data());
    xcb_flush(connection_.get());
    return {};
  }

  void set_cursor(core::CursorShape shape) override {
    const auto index = static_cast<size_t>(shape);
    if (cursor_context_ == nullptr || index >= CURSOR_NAMES.size()) return;
    if (cursors_[index] == XCB_CURSOR_NONE) {
      for (const char* name : CURSOR_NAMES[index]) {
        cursors_[index] = xcb_cursor_load_cursor(cursor_context_.get(), name);
        if (cursors_[index] != XCB_CURSOR_NONE) break;
      }
    }
    xcb_change_window_attributes(connection_.get(), window_, XCB_CW_CURSOR, &cursors_[index]);
    xcb_flush(connection_.get());
  }

  std::expected<void, std::string> show() override {
    xcb_map_window(connection_.get(), window_);
    xcb_flush(connection_.get());
    return {};
  }

  std::expected<void, std::string> hide() override {
    xcb_unmap_window(connection_.get(), window_);
    xcb_flush(connection_.get());
    return {};
  }

  std::optional<uint64_t> native_id() const override {
    return window_ != XCB_WINDOW_NONE ? std::optional<uint64_t>(window_) : std::nullopt;
  }

  double scale_factor() const override { return scale_; }

  void set_text_focus(bool wanted) override {
    xcb_connection_t* c = connection_.get();
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                             &std::free);
    const xcb_window_t holder = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    if (wanted) {
      // Without a window manager the focus is usually "wherever the pointer is"; giving it
      // back then means to the host's window, which is where its shortcuts are read.
      const bool host_window = holder != XCB_WINDOW_NONE && holder != XCB_INPUT_FOCUS_POINTER_ROOT && holder != window_;
      focus_before_ = host_window ? holder : parent_;
      // Should the window go while it holds the focus, the server passes it to the parent.
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window_, last_time_);
    } else if (holder == window_) {
      // Given back only when still ours: the user may have clicked another window since.
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, focus_before_, last_time_);
    }
    xcb_flush(c);
  }

  std::optional<std::string> clipboard_text() override {
    // Asking ourselves through the server would wait for an answer only we can give.
    if (copied_) return copied_;
    return read_clipboard(connection_.get(), atoms_, window_, PASTE_WAIT_MS, deferred_);
  }

  bool set_clipboard_text(std::string text) override {
    if (text.size() > MAX_COPY_BYTES || !own_clipboard(connection_.get(), atoms_, window_)) return false;
    copied_ = std::move(text);
    return true;
  }

  std::expected<std::unique_ptr<Surface>, std::string> make_surface() override {
    // The depth has to match the one the window was created with, which is the root's and not
    // necessarily the parent's.
    auto surface = X11Surface::create(connection_.get(), window_, screen_->root_depth);
    if (!surface) return std::unexpected(std::move(surface.error()));
    return std::unique_ptr<Surface>(std::move(*surface));
  }

  void start_timer(double period_ms) override {
    timer_period_ = period_ms;
    next_timer_ = clock_ms() + period_ms;
    // The waker watches the descriptor but never reads from it. Calling this again builds the new
    // waker first, then stops and joins the old one.
    waker_ = std::make_unique<Waker>(xcb_get_file_descriptor(connection_.get()), period_ms, wake_);
  }

  // Affects only the waker's timer. `pump` keeps its own schedule, so ticks still come due when
  // something else calls it.
  void set_timer_wakes(bool wakes) override {
    if (waker_) waker_->set_timer(wakes);
  }

  void pump() override {
    // A host call made from inside one of our callbacks may pump again; the outer pump
    // finishes the work.
    if (pumping_ || !handler_) return;
    // Guards the handler calls below, any of which may lead back into `pump`.
    pumping_ = true;
    xcb_connection_t* c = connection_.get();
    if (xcb_connection_has_error(c) == 0) {
      // Cleared before the events are read. Cleared afterwards, it could wipe out a wake for an
      // event that arrived just after the last read; this way the worst case is one wake too many.
      if (waker_) waker_->pumped();
      // Events a paste read while it waited come first, in the order they arrived.
      while (EventPtr event = next_event()) handle(*event);
    }
    if (timer_period_ > 0.0) {
      const double now = clock_ms();
      // At most one tick per pump. With a period of 16 and `next_timer_` at 100, a pump at 105
      // moves it to 116, so small delays do not add up, while a pump at 300 moves it to 300
      // instead of working through the missed ticks.
      if (now >= next_timer_) {
        // A host that stalled does not get a burst of catch-up ticks.
        next_timer_ = std::max(next_timer_ + timer_period_, now);
        handler_->on_timer();
      }
    }
    // The flag is cleared before drawing, so a redraw requested from within `draw` survives for
    // the next pump. After a failed draw, the next pump without a request only sets the flag
    // again, and the one after it draws, which keeps a failing surface from being retried on every
    // pump.
    if (std::exchange(redraw_, false)) {
      // A failed present keeps its work for the next draw, which the next timer asks for.
      if (!handler_->draw()) redraw_retry_ = true;
    } else if (std::exchange(redraw_retry_, false)) {
      redraw_ = true;
    }
    // Sends what the handler and the drawing queued; XCB otherwise holds requests in its buffer.
    xcb_flush(c);
    pumping_ = false;
  }

 private:
  EventPtr next_event() {
    // Checked for every event, not once per pump, because a paste inside `handle` can fill the
    // queue halfway through the loop. Those events were read before anything still waiting on the
    // connection, so taking them later would reorder input.
    if (!deferred_.empty()) {
      EventPtr event = std::move(deferred_.front());
      deferred_.pop_front();
      return event;
    }
    // Does not block; null when nothing is waiting, which ends the loop in `pump`.
    return EventPtr(xcb_poll_for_event(connection_.get()), &std::free);
  }

  EventReply deliver(const WindowEvent& event) { return handler_ ? handler_->on_event(event) : EventReply::Ignored; }

  // The host's top-level window: the ancestor whose parent is the root.
  xcb_window_t top_level() {
    xcb_connection_t* c = connection_.get();
    xcb_window_t window = parent_;
    // If the parent sits in A and A sits in the root, the first query moves up to A and the second
    // returns it. The bound ends the climb should the tree change underway, and a window that
    // vanishes gives none.
    for (int depth = 0; depth < 64; ++depth) {
      Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
      if (!tree) return XCB_WINDOW_NONE;
      if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return window;
      window = tree->parent;
    }
    return XCB_WINDOW_NONE;
  }

  void key(const xcb_key_press_event_t& event, bool pressed) {
    last_time_ = event.time;
    WindowEvent::KeyChanged key{keyboard_.name(event.detail, event.state), pressed, modifiers_of(event.state)};
    if (deliver({std::move(key)}) != EventReply::Ignored) return;
    // Keys the editor leaves alone go on to the host's window, so its shortcuts keep
    // working while the pointer is over the editor.
    xcb_key_press_event_t forwarded = event;
    forwarded.event = parent_;
    forwarded.child = XCB_WINDOW_NONE;
    xcb_send_event(connection_.get(), 1, parent_,
                   pressed ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&forwarded));
  }

  void handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
      case XCB_EXPOSE: {
        const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
        if (expose.count == 0) {
          handler_->damage();
          redraw_ = true;
        }
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (configure.window != window_) break;
        if (configure.width != width_ || configure.height != height_) {
          width_ = configure.width;
          height_ = configure.height;
          handler_->resized(width_, height_, scale_);
        }
        break;
      }
      case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        last_time_ = motion.time;
        deliver({WindowEvent::PointerMoved{double(motion.event_x), double(motion.event_y), modifiers_of(motion.state)}});
        break;
      }
      case XCB_BUTTON_PRESS: {
        const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
        last_time_ = press.time;
        if (const auto wheel = wheel_of(press.detail)) {
          deliver({WindowEvent::WheelLines{wheel->dx, wheel->dy, modifiers_of(press.state)}});
        } else {
          deliver({WindowEvent::PointerMoved{double(press.event_x), double(press.event_y), modifiers_of(press.state)}});
          deliver({WindowEvent::ButtonPressed{button_of(press.detail), modifiers_of(press.state)}});
        }
        break;
      }
      case XCB_BUTTON_RELEASE: {
        const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
        last_time_ = release.time;
        if (!wheel_of(release.detail)) {
          deliver({WindowEvent::ButtonReleased{button_of(release.detail), modifiers_of(release.state)}});
        }
        break;
      }
      case XCB_ENTER_NOTIFY: {
        const auto& enter = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
        deliver({WindowEvent::PointerEntered{}});
        deliver({WindowEvent::PointerMoved{double(enter.event_x), double(enter.event_y), modifiers_of(enter.state)}});
        break;
      }
      case XCB_LEAVE_NOTIFY: {
        const auto& leave = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
        // The pointer grab of a pressed button reports a leave it has not really made.
        if (leave.mode == XCB_NOTIFY_MODE_NORMAL) deliver({WindowEvent::PointerLeft{}});
        break;
      }
      case XCB_KEY_PRESS: key(reinterpret_cast<const xcb_key_press_event_t&>(event), true); break;
      case XCB_KEY_RELEASE: key(reinterpret_cast<const xcb_key_press_event_t&>(event), false); break;
      case XCB_FOCUS_IN: deliver({WindowEvent::FocusGained{}}); break;
      case XCB_FOCUS_OUT: deliver({WindowEvent::FocusLost{}}); break;
      case XCB_MAPPING_NOTIFY: keyboard_.reload(); break;
      case XCB_CLIENT_MESSAGE:
        drop_target_->client_message(reinterpret_cast<const xcb_client_message_event_t&>(event));
        break;
      case XCB_SELECTION_NOTIFY:
        drop_target_->selection_notify(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
        break;
      case XCB_SELECTION_REQUEST:
        answer_clipboard_request(connection_.get(), atoms_,
                                 reinterpret_cast<const xcb_selection_request_event_t&>(event), copied_);
        break;
      case XCB_SELECTION_CLEAR:
        // Another program copied something: what we offered is no longer the clipboard.
        if (reinterpret_cast<const xcb_selection_clear_event_t&>(event).selection == atoms_.clipboard) copied_.reset();
        break;
      default: break;
    }
  }

  Connection connection_;
  xcb_screen_t* screen_;
  xcb_window_t parent_;
  double scale_;
  std::function<void()> wake_;
  Atoms atoms_;
  Keyboard keyboard_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  CursorContextPtr cursor_context_;
  CursorSet cursors_;
  std::unique_ptr<DropTarget> drop_target_;
  std::unique_ptr<WindowHandler> handler_;
  std::unique_ptr<Waker> waker_;
  std::deque<EventPtr> deferred_;
  // The text of our last copy while we own the CLIPBOARD.
  std::optional<std::string> copied_;
  double timer_period_ = 0.0;
  double next_timer_ = 0.0;
  // Where the keyboard focus goes back to when no panel takes text any more.
  xcb_window_t focus_before_ = XCB_WINDOW_NONE;
  // The server time of the latest input, which stamps focus changes the user's input caused.
  xcb_timestamp_t last_time_ = XCB_CURRENT_TIME;
  bool redraw_ = false;
  bool redraw_retry_ = false;
  bool pumping_ = false;
};

}  // namespace

std::expected<std::unique_ptr<ShellWindow>, std::string> X11Shell::open_child(ParentWindow parent,
                                                                              std::string_view title,
                                                                              core::Size logical,
                                                                              HandlerBuilder builder) {
  if (parent.api != "x11") return std::unexpected(fmt::format("no {} windows on this platform", parent.api));
  // Checked before the handle is narrowed to 32 bits, where a larger value would silently name a
  // different window.
  if (parent.handle == 0 || parent.handle > UINT32_MAX) {
    return std::unexpected(fmt::format("0x{:x} is no X11 window", parent.handle));
  }
  int screen_number = 0;
  Connection connection(xcb_connect(nullptr, &screen_number));
  if (xcb_connection_has_error(connection.get()) != 0) {
    const char* display = std::getenv("DISPLAY");
    return std::unexpected(fmt::format("could not connect to the X server (DISPLAY={})", display ? display : ""));
  }
  xcb_screen_t* screen = screen_of(connection.get(), screen_number);
  if (screen == nullptr) return std::unexpected(std::string("the X server has no screen"));
  const Atoms atoms = Atoms::intern(connection.get());
  // A scale given in the options wins over the desktop's setting.
  const double scale = options_.scale.value_or(scale_of_screen(connection.get(), screen, atoms.resource_manager));
  // Moving the connection hands over ownership only, so `screen`, which points into it, stays
  // valid.
  auto window = std::make_unique<X11Window>(std::move(connection), screen, static_cast<xcb_window_t>(parent.handle),
                                            scale, options_.wake);
  if (auto created = window->create(title, logical); !created) return std::unexpected(std::move(created.error()));
  // The builder gets a finished window and can make its surface at once. If it fails, returning
  // destroys the window and closes the connection.
  auto handler = builder(*window);
  if (!handler) return std::unexpected(std::move(handler.error()));
  window->set_handler(std::move(*handler));
  return window;
}

// Opens a short-lived connection of its own, so it works before any window exists; without a
// server or screen the scale is 1.
double display_scale() {
  int screen_number = 0;
  Connection connection(xcb_connect(nullptr, &screen_number));
  if (xcb_connection_has_error(connection.get()) != 0) return 1.0;
  xcb_screen_t* screen = screen_of(connection.get(), screen_number);
  if (screen == nullptr) return 1.0;
  return scale_of_screen(connection.get(), screen, Atoms::intern(connection.get()).resource_manager);
}

}  // namespace orvane::native::x11
