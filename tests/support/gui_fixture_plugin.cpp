// A tiny plug-in with an X11 editor, for testing orvane-host's gui command apart from the
// product. Its editor is a blue child window with an amber bar as long as its one
// parameter ("Level", id 7) is high. A click on it is a whole gesture: begin, the value a
// quarter higher (wrapping), end, handed to the host through a parameter flush. A key
// press asks the host to resize it to the other of zoom 1 and 2. It offers zooms 0.5, 1,
// 1.5 and 2 of 200 x 100, and keeps its zoom across a closed editor and in its state.

#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bridge/ring.h"
#include "clap/abi/entry.h"
#include "clap/abi/events.h"
#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/params.h"
#include "clap/abi/ext/state.h"
#include "clap/abi/ext/timer_support.h"
#include "clap/abi/factory.h"
#include "clap/abi/plugin.h"
#include "clap/abi/process.h"

namespace {

namespace abi = orvane::clap::abi;

// The editor's size at zoom 1 and scale 1; width_at and height_at derive the other sizes from it.
constexpr uint32_t BASE_WIDTH = 200;
constexpr uint32_t BASE_HEIGHT = 100;
constexpr std::array<double, 4> ZOOMS{0.5, 1.0, 1.5, 2.0};
constexpr abi::clap_id LEVEL = 7;
constexpr uint32_t BLUE = 0x3060C0;
constexpr uint32_t AMBER = 0xE0A020;

// What the editor tells the host, in order, through flush or process.
struct Outgoing {
  // A CLAP event type: a gesture's begin or end, or a parameter value. The value field is read for
  // the last of these alone.
  uint16_t type;
  double value;
};

// One plug-in instance with its editor. The host holds a pointer to the plugin member, whose
// plugin_data leads back here, so the object must stay at one address until the host destroys it.
struct Fixture {
  abi::clap_plugin plugin{};
  const abi::clap_host* host = nullptr;
  // Atomic because clicks and state loading write it while drawing, saving and the host's value
  // query read it, and those calls need not share a thread.
  std::atomic<double> level{0.5};
  double zoom = 1.0;
  double scale = 1.0;
  // Null while no editor exists; gui_create, gui_destroy and the timer callback go by this.
  xcb_connection_t* x = nullptr;
  // Zero until the host has given a parent, and again after gui_destroy.
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  abi::clap_id timer = 0;
  // Says whether timer holds a registered id, since the id has no value that means none.
  bool have_timer = false;
  // The editor pushes into the first half through send, and drain_outgoing empties the second, so
  // events cross to the host's flush or process call without a lock of the fixture's own.
  std::pair<orvane::bridge::RingProducer<Outgoing>, orvane::bridge::RingConsumer<Outgoing>> ring =
      orvane::bridge::make_ring<Outgoing>(256);
};

Fixture& self(const abi::clap_plugin* p) { return *static_cast<Fixture*>(p->plugin_data); }

template <class T>
const T* host_extension(const Fixture& f, const char* id) {
  // The cast is unchecked, so T has to be the type that belongs to id. The result is null when the
  // host lacks the extension.
  return static_cast<const T*>(f.host->get_extension(f.host, id));
}

// Rounds to whole pixels: at zoom 1.5 and scale 1.25 the width is 375, and at zoom 0.5 the height
// of 62.5 becomes 63.
uint32_t width_at(const Fixture& f, double zoom) { return static_cast<uint32_t>(std::lround(BASE_WIDTH * zoom * f.scale)); }
uint32_t height_at(const Fixture& f, double zoom) { return static_cast<uint32_t>(std::lround(BASE_HEIGHT * zoom * f.scale)); }

double nearest_zoom(const Fixture& f, uint32_t width) {
  double best = ZOOMS[0];
  for (double z : ZOOMS) {
    // Strictly less, so a tie keeps the smaller zoom. At scale 1 a width of 260 is 60 from 200 and
    // 40 from 300, giving 1.5, while 250 is 50 from both and gives 1.
    if (std::abs(width_at(f, z) - double(width)) < std::abs(width_at(f, best) - double(width))) best = z;
  }
  return best;
}

void send(Fixture& f, uint16_t type, double value = 0) {
  // Pushed before the flush is requested, so that the flush finds it. Where the host offers no
  // params extension, the event waits for the next process call.
  f.ring.first.push({type, value});
  if (auto* params = host_extension<abi::clap_host_params>(f, abi::CLAP_EXT_PARAMS)) params->request_flush(f.host);
}

void drain_outgoing(Fixture& f, const abi::clap_output_events* out) {
  while (const auto o = f.ring.second.pop()) {
    if (o->type == abi::CLAP_EVENT_PARAM_VALUE) {
      abi::clap_event_param_value e{};
      // The size is that of the whole event, not of the header alone, and time 0 places it at the
      // start of the block.
      e.header = {sizeof e, 0, abi::CLAP_CORE_EVENT_SPACE_ID, abi::CLAP_EVENT_PARAM_VALUE, 0};
      e.param_id = LEVEL;
      // In CLAP, -1 for note, port, channel and key addresses the parameter as a whole rather than
      // one voice.
      e.note_id = -1;
      e.port_index = e.channel = e.key = -1;
      e.value = o->value;
      out->try_push(out, &e.header);
    } else {
      abi::clap_event_param_gesture e{};
      // The stored type passes straight through, so this branch serves both the begin and the end.
      e.header = {sizeof e, 0, abi::CLAP_CORE_EVENT_SPACE_ID, o->type, 0};
      e.param_id = LEVEL;
      out->try_push(out, &e.header);
    }
  }
}

// Needs a window and its gc. The background goes first and the bar over it: at 200 x 100 and level
// 0.5 the bar is 100 wide and 33 high, starting at y 33.
void draw(Fixture& f) {
  const uint32_t w = width_at(f, f.zoom);
  const uint32_t h = height_at(f, f.zoom);
  uint32_t colour = BLUE;
  xcb_change_gc(f.x, f.gc, XCB_GC_FOREGROUND, &colour);
  const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
  xcb_poly_fill_rectangle(f.x, f.window, f.gc, 1, &all);
  colour = AMBER;
  xcb_change_gc(f.x, f.gc, XCB_GC_FOREGROUND, &colour);
  const xcb_rectangle_t bar{0, static_cast<int16_t>(h / 3), static_cast<uint16_t>(w * f.level.load()),
                            static_cast<uint16_t>(h / 3)};
  xcb_poly_fill_rectangle(f.x, f.window, f.gc, 1, &bar);
  // xcb buffers requests, so without this the drawing could stay unsent.
  xcb_flush(f.x);
}

// Takes the size from f.zoom, so callers set that first. The flush at the end of draw sends the
// resize too.
void resize_window(Fixture& f) {
  const std::array<uint32_t, 2> size{width_at(f, f.zoom), height_at(f, f.zoom)};
  xcb_configure_window(f.x, f.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size.data());
  draw(f);
}

void handle_events(Fixture& f) {
  // Polling does not block, so a timer tick handles what has arrived and returns to the host.
  while (xcb_generic_event_t* e = xcb_poll_for_event(f.x)) {
    // The top bit marks events sent by another client; masking it off lets them be handled like
    // real ones.
    switch (e->response_type & 0x7F) {
      case XCB_EXPOSE:
        draw(f);
        break;
      case XCB_BUTTON_PRESS:
        if (reinterpret_cast<xcb_button_press_event_t*>(e)->detail == 1) {
          // Wraps before reaching 1: 0.5 goes to 0.75, then 0, then 0.25.
          const double next = std::fmod(f.level.load() + 0.25, 1.0);
          f.level.store(next);
          send(f, abi::CLAP_EVENT_PARAM_GESTURE_BEGIN);
          send(f, abi::CLAP_EVENT_PARAM_VALUE, next);
          draw(f);
        }
        break;
      case XCB_BUTTON_RELEASE:
        // Limited to the same button as the press, so each end belongs to a begin. The gesture
        // lasts as long as the button is held.
        if (reinterpret_cast<xcb_button_release_event_t*>(e)->detail == 1) send(f, abi::CLAP_EVENT_PARAM_GESTURE_END);
        break;
      case XCB_KEY_PRESS: {
        // Any zoom but 2 goes to 2, so from 0.5 or 1.5 the first key press leads there too.
        const double other = f.zoom == 2.0 ? 1.0 : 2.0;
        const auto* gui = host_extension<abi::clap_host_gui>(f, abi::CLAP_EXT_GUI);
        // The zoom changes after the host agrees; a refusal leaves both window and zoom as they
        // were.
        if (gui && gui->request_resize(f.host, width_at(f, other), height_at(f, other))) {
          f.zoom = other;
          resize_window(f);
        }
        break;
      }
      default:
        break;
    }
    std::free(e);
  }
}

// --- gui ---

bool gui_api(const abi::clap_plugin*, const char* api, bool floating) {
  return !floating && std::strcmp(api, abi::CLAP_WINDOW_API_X11) == 0;
}
bool gui_preferred(const abi::clap_plugin*, const char** api, bool* floating) {
  *api = abi::CLAP_WINDOW_API_X11;
  *floating = false;
  return true;
}
bool gui_create(const abi::clap_plugin* p, const char* api, bool floating) {
  Fixture& f = self(p);
  // A second create without a destroy between them is refused, which keeps the first connection
  // from being lost.
  if (!gui_api(p, api, floating) || f.x != nullptr) return false;
  f.x = xcb_connect(nullptr, nullptr);
  // xcb_connect reports failure through this check and not by returning null, and even a failed
  // connection has to be disconnected.
  if (xcb_connection_has_error(f.x)) {
    xcb_disconnect(f.x);
    f.x = nullptr;
    return false;
  }
  if (auto* timers = host_extension<abi::clap_host_timer_support>(f, abi::CLAP_EXT_TIMER_SUPPORT)) {
    // This timer is what drives handle_events, asked for every 16 ms.
    f.have_timer = timers->register_timer(f.host, 16, &f.timer);
  }
  return true;
}
void gui_destroy(const abi::clap_plugin* p) {
  Fixture& f = self(p);
  // Makes a repeated call harmless, which matters because destroying the plug-in also calls this.
  if (f.x == nullptr) return;
  // have_timer is set after the extension was found and accepted the timer, so the lookup is not
  // tested for null again.
  if (f.have_timer) host_extension<abi::clap_host_timer_support>(f, abi::CLAP_EXT_TIMER_SUPPORT)->unregister_timer(f.host, f.timer);
  f.have_timer = false;
  if (f.window != 0) xcb_destroy_window(f.x, f.window);
  f.window = 0;
  // Comes after the window's destruction, which needs the connection. The server frees the
  // graphics context along with it.
  xcb_disconnect(f.x);
  f.x = nullptr;
}
bool gui_set_scale(const abi::clap_plugin* p, double scale) {
  self(p).scale = scale;
  return true;
}
bool gui_get_size(const abi::clap_plugin* p, uint32_t* w, uint32_t* h) {
  const Fixture& f = self(p);
  *w = width_at(f, f.zoom);
  *h = height_at(f, f.zoom);
  return true;
}
bool gui_can_resize(const abi::clap_plugin*) { return true; }
// Resizable both ways while keeping an aspect ratio of 2 to 1, that of the base size.
bool gui_hints(const abi::clap_plugin*, abi::clap_gui_resize_hints* hints) {
  *hints = {true, true, true, 2, 1};
  return true;
}
bool gui_adjust(const abi::clap_plugin* p, uint32_t* w, uint32_t* h) {
  const Fixture& f = self(p);
  // The width alone decides and the height passed in is overwritten: at scale 1, 260 x 500 becomes
  // 300 x 150.
  const double zoom = nearest_zoom(f, *w);
  *w = width_at(f, zoom);
  *h = height_at(f, zoom);
  return true;
}
bool gui_set_size(const abi::clap_plugin* p, uint32_t w, uint32_t h) {
  Fixture& f = self(p);
  const double zoom = nearest_zoom(f, w);
  // Takes exact sizes alone: at scale 1, 300 x 150 passes and 300 x 100 fails. A host gets a size
  // that fits from gui_adjust.
  if (width_at(f, zoom) != w || height_at(f, zoom) != h) return false;
  f.zoom = zoom;
  // Before a parent is set the zoom is just remembered, and gui_set_parent creates the window at
  // that size.
  if (f.window != 0) resize_window(f);
  return true;
}
bool gui_set_parent(const abi::clap_plugin* p, const abi::clap_window* parent) {
  Fixture& f = self(p);
  // Needs gui_create first and accepts one parent for each editor.
  if (f.x == nullptr || f.window != 0) return false;
  f.window = xcb_generate_id(f.x);
  // The server sends just the events named here, so each case in handle_events depends on its bit.
  const std::array<uint32_t, 1> mask{XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                     XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_KEY_PRESS};
  xcb_create_window(f.x, XCB_COPY_FROM_PARENT, f.window, static_cast<xcb_window_t>(parent->x11), 0, 0,
                    static_cast<uint16_t>(width_at(f, f.zoom)), static_cast<uint16_t>(height_at(f, f.zoom)), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask.data());
  f.gc = xcb_generate_id(f.x);
  xcb_create_gc(f.x, f.gc, f.window, 0, nullptr);
  xcb_map_window(f.x, f.window);
  xcb_flush(f.x);
  return true;
}
bool gui_set_transient(const abi::clap_plugin*, const abi::clap_window*) { return false; }
void gui_suggest_title(const abi::clap_plugin*, const char*) {}
bool gui_show(const abi::clap_plugin* p) {
  Fixture& f = self(p);
  if (f.window == 0) return false;
  xcb_map_window(f.x, f.window);
  draw(f);
  return true;
}
bool gui_hide(const abi::clap_plugin* p) {
  Fixture& f = self(p);
  if (f.window == 0) return false;
  // The window is hidden, not destroyed, so gui_show can map it again.
  xcb_unmap_window(f.x, f.window);
  xcb_flush(f.x);
  return true;
}
// Filled by position. Some neighbours share a signature, such as gui_show and gui_hide, so
// swapping them would still compile.
const abi::clap_plugin_gui GUI{gui_api, gui_preferred, gui_create, gui_destroy, gui_set_scale, gui_get_size,
                               gui_can_resize, gui_hints, gui_adjust, gui_set_size, gui_set_parent,
                               gui_set_transient, gui_suggest_title, gui_show, gui_hide};

const abi::clap_plugin_timer_support TIMER{[](const abi::clap_plugin* p, abi::clap_id) {
  Fixture& f = self(p);
  // Covers a tick that arrives when no editor is open.
  if (f.x != nullptr) handle_events(f);
}};

// --- params and state ---

const abi::clap_plugin_params PARAMS{
    [](const abi::clap_plugin*) -> uint32_t { return 1; },
    [](const abi::clap_plugin*, uint32_t index, abi::clap_param_info* info) {
      if (index != 0) return false;
      *info = {};
      // The record was zeroed just before, which leaves the minimum at 0 and the range at 0 to 1.
      info->id = LEVEL;
      info->flags = abi::CLAP_PARAM_IS_AUTOMATABLE;
      std::strcpy(info->name, "Level");
      info->max_value = 1.0;
      info->default_value = 0.5;
      return true;
    },
    [](const abi::clap_plugin* p, abi::clap_id id, double* value) {
      if (id != LEVEL) return false;
      *value = self(p).level.load();
      return true;
    },
    [](const abi::clap_plugin*, abi::clap_id, double, char*, uint32_t) { return false; },
    [](const abi::clap_plugin*, abi::clap_id, const char*, double*) { return false; },
    [](const abi::clap_plugin* p, const abi::clap_input_events*, const abi::clap_output_events* out) {
      drain_outgoing(self(p), out);
    },
};

const abi::clap_plugin_state STATE{
    [](const abi::clap_plugin* p, const abi::clap_ostream* out) {
      // The saved form is two raw doubles, zoom then level, in the machine's own byte order.
      // Loading reads them in the same order.
      const std::array<double, 2> saved{self(p).zoom, self(p).level.load()};
      return out->write(out, saved.data(), sizeof saved) == sizeof saved;
    },
    [](const abi::clap_plugin* p, const abi::clap_istream* in) {
      std::array<double, 2> saved{};
      // A short read fails before anything is assigned, so zoom and level keep their old values.
      if (in->read(in, saved.data(), sizeof saved) != sizeof saved) return false;
      self(p).zoom = saved[0];
      self(p).level.store(saved[1]);
      return true;
    },
};

// --- the plug-in ---

abi::clap_process_status process(const abi::clap_plugin* p, const abi::clap_process* process) {
  for (uint32_t c = 0; c < process->audio_outputs_count && c < process->audio_inputs_count; ++c) {
    // Audio passes through unchanged, for as many ports as exist on both sides.
    for (uint32_t ch = 0; ch < process->audio_outputs[c].channel_count; ++ch) {
      std::memcpy(process->audio_outputs[c].data32[ch], process->audio_inputs[c].data32[ch],
                  sizeof(float) * process->frames_count);
    }
  }
  // Events queued by the editor also leave here, so they do not depend on a separate flush.
  drain_outgoing(self(p), process->out_events);
  return abi::CLAP_PROCESS_CONTINUE;
}

// The tables are shared by all instances; their functions find the instance through the plug-in
// pointer they are given.
const void* plugin_extension(const abi::clap_plugin*, const char* id) {
  if (std::strcmp(id, abi::CLAP_EXT_GUI) == 0) return &GUI;
  if (std::strcmp(id, abi::CLAP_EXT_TIMER_SUPPORT) == 0) return &TIMER;
  if (std::strcmp(id, abi::CLAP_EXT_PARAMS) == 0) return &PARAMS;
  if (std::strcmp(id, abi::CLAP_EXT_STATE) == 0) return &STATE;
  return nullptr;
}

// CLAP finds the end of the list by the null pointer.
constexpr const char* FEATURES[] = {"audio-effect", nullptr};
const abi::clap_plugin_descriptor DESCRIPTOR{abi::CLAP_VERSION, "test.orvane.gui-fixture", "GUI fixture", "tests", "",
                                             "", "", "0", "", FEATURES};

const abi::clap_plugin* create(const abi::clap_plugin_factory*, const abi::clap_host* host, const char* id) {
  if (std::strcmp(id, DESCRIPTOR.id) != 0) return nullptr;
  auto* f = new Fixture;
  f->host = host;
  // The second field is the plugin_data that self() reads back, so it has to be the Fixture
  // itself.
  f->plugin = {&DESCRIPTOR,
               f,
               [](const abi::clap_plugin*) { return true; },
               [](const abi::clap_plugin* p) {
                 // The host may destroy the plug-in with its editor open, so timer, window and
                 // connection go before the memory they are recorded in. The delete also frees
                 // what p points to.
                 gui_destroy(p);
                 delete &self(p);
               },
               [](const abi::clap_plugin*, double, uint32_t, uint32_t) { return true; },
               [](const abi::clap_plugin*) {},
               [](const abi::clap_plugin*) { return true; },
               [](const abi::clap_plugin*) {},
               [](const abi::clap_plugin*) {},
               process,
               plugin_extension,
               [](const abi::clap_plugin*) {}};
  // Points into the Fixture, which lives until the host calls the destroy callback above.
  return &f->plugin;
}

const abi::clap_plugin_factory FACTORY{
    [](const abi::clap_plugin_factory*) -> uint32_t { return 1; },
    [](const abi::clap_plugin_factory*, uint32_t i) { return i == 0 ? &DESCRIPTOR : nullptr; },
    create,
};

}  // namespace

// Hosts look this symbol up by name, so it needs C linkage and default visibility; a plain const
// at this scope would stay internal to the file.
extern "C" __attribute__((visibility("default"))) const abi::clap_plugin_entry clap_entry{
    abi::CLAP_VERSION, [](const char*) { return true; }, [] {},
    [](const char* id) -> const void* { return std::strcmp(id, abi::CLAP_PLUGIN_FACTORY_ID) == 0 ? &FACTORY : nullptr; }};
