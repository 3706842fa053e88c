// The GUI extension with a real window: the size the host is told, the window's real size
// and a project's zoom agree, also when the host refuses to resize for a loaded project;
// and the timers that drive the window.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/state.h"
#include "clap/abi/ext/timer_support.h"
#include "clap/descriptor.h"
#include "clap/instance.h"
#include "host/host.h"
#include "host/x11_grab.h"
#include "ostrel/params.h"
#include "ostrel/plugin.h"
#include "support/host_window.h"

namespace gui_zoom_test {

namespace abi = orvane::clap::abi;
using Size = std::pair<uint32_t, uint32_t>;

// The test host, with a GUI extension that accepts or refuses resizes as the test says.
struct ResizingHost {
  orvane::host::Host host;
  abi::clap_host table = *host.clap();
  bool accept = true;
  /// Offers no timer, as some hosts do.
  bool timers = true;
  std::vector<Size> requests;

  static inline ResizingHost* current = nullptr;
  static constexpr abi::clap_host_gui GUI{
      [](const abi::clap_host*) noexcept {},
      [](const abi::clap_host*, uint32_t w, uint32_t h) noexcept {
        current->requests.emplace_back(w, h);
        return current->accept;
      },
      [](const abi::clap_host*) noexcept { return true; },
      [](const abi::clap_host*) noexcept { return true; },
      [](const abi::clap_host*, bool) noexcept {},
  };

  ResizingHost() {
    current = this;
    table.get_extension = [](const abi::clap_host*, const char* id) noexcept -> const void* {
      if (std::strcmp(id, abi::CLAP_EXT_GUI) == 0) return &GUI;
      if (std::strcmp(id, abi::CLAP_EXT_TIMER_SUPPORT) == 0 && !current->timers) return nullptr;
      return current->host.clap()->get_extension(current->host.clap(), id);
    };
  }
};

class GuiZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(parent, 0u);
    plugin = orvane::clap::Clap::create(ostrel::product(), desc.get(), &host.table);
    ASSERT_TRUE(plugin->init(plugin));
    gui = static_cast<const abi::clap_plugin_gui*>(plugin->get_extension(plugin, abi::CLAP_EXT_GUI));
  }
  void TearDown() override {
    plugin->destroy(plugin);
  }

  void open() {
    ASSERT_TRUE(gui->create(plugin, "x11", false));
    const abi::clap_window window{"x11", {.x11 = parent}};
    ASSERT_TRUE(gui->set_parent(plugin, &window));
  }
  Size reported() {
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(gui->get_size(plugin, &w, &h));
    return {w, h};
  }
  // The editor window's size once the server has applied what was asked: the window's
  // requests go over its own connection, so this one waits until it sees them (or a second).
  Size real(Size expected) {
    auto* shell = orvane::clap::Clap::from(plugin)->main()->window->shell();
    Size seen{};
    for (int i = 0; i < 100; ++i) {
      shell->pump();
      Reply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
      if (tree && xcb_query_tree_children_length(tree.get()) == 1) {
        const xcb_window_t child = xcb_query_tree_children(tree.get())[0];
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, child), nullptr), &std::free);
        if (g) seen = {g->width, g->height};
      }
      if (seen == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return seen;
  }
  // What the editor window shows once it has drawn what it was asked to.
  orvane::core::Image shown() {
    auto* shell = orvane::clap::Clap::from(plugin)->main()->window->shell();
    for (int i = 0; i < 10; ++i) {
      shell->pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Reply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
    if (!tree || xcb_query_tree_children_length(tree.get()) != 1) return {};
    auto image = orvane::host::grab_window(connection, xcb_query_tree_children(tree.get())[0]);
    return image ? std::move(*image) : orvane::core::Image();
  }
  std::vector<uint8_t> save() {
    std::vector<uint8_t> bytes;
    const abi::clap_ostream out{&bytes, [](const abi::clap_ostream* s, const void* data, uint64_t size) noexcept {
                                  auto* b = static_cast<std::vector<uint8_t>*>(s->ctx);
                                  b->insert(b->end(), static_cast<const uint8_t*>(data),
                                            static_cast<const uint8_t*>(data) + size);
                                  return static_cast<int64_t>(size);
                                }};
    EXPECT_TRUE(state().save(plugin, &out));
    return bytes;
  }
  bool load(const std::vector<uint8_t>& bytes) {
    struct Reading {
      const std::vector<uint8_t>* bytes;
      size_t at = 0;
    } reading{&bytes};
    const abi::clap_istream in{&reading, [](const abi::clap_istream* s, void* data, uint64_t size) noexcept {
                                 auto* r = static_cast<Reading*>(s->ctx);
                                 const size_t n = std::min<size_t>(size, r->bytes->size() - r->at);
                                 std::memcpy(data, r->bytes->data() + r->at, n);
                                 r->at += n;
                                 return static_cast<int64_t>(n);
                               }};
    return state().load(plugin, &in);
  }
  const abi::clap_plugin_state& state() {
    return *static_cast<const abi::clap_plugin_state*>(plugin->get_extension(plugin, abi::CLAP_EXT_STATE));
  }

  struct TreeFree {
    void operator()(xcb_query_tree_reply_t* r) const { std::free(r); }
  };
  using Reply = std::unique_ptr<xcb_query_tree_reply_t, TreeFree>;

  ostrel_test::HostWindow host_window{2700, 400};
  xcb_connection_t* connection = host_window.connection;
  xcb_window_t parent = host_window.window;
  ResizingHost host;
  orvane::clap::Descriptor desc{ostrel::product()};
  const abi::clap_plugin* plugin = nullptr;
  const abi::clap_plugin_gui* gui = nullptr;
};

TEST_F(GuiZoomTest, SetSizeResizesTheOpenWindowToWhatGetSizeReports) {
  open();
  EXPECT_EQ(real({1290, 150}), (Size{1290, 150}));
  ASSERT_TRUE(gui->set_size(plugin, 1935, 225));
  EXPECT_EQ(reported(), (Size{1935, 225}));
  EXPECT_EQ(real({1935, 225}), (Size{1935, 225}));
  gui->destroy(plugin);
  open();
  EXPECT_EQ(real({1935, 225}), (Size{1935, 225})) << "closing and reopening keeps the zoom";
}

TEST_F(GuiZoomTest, SetScaleResizesTheOpenWindowToWhatGetSizeReports) {
  ASSERT_TRUE(gui->set_scale(plugin, 1.0));
  open();
  EXPECT_EQ(real({1290, 150}), (Size{1290, 150}));
  ASSERT_TRUE(gui->set_scale(plugin, 2.0));
  EXPECT_EQ(reported(), (Size{2580, 300}));
  EXPECT_EQ(real({2580, 300}), (Size{2580, 300})) << "the window follows the scale while open";
  ASSERT_TRUE(gui->set_size(plugin, 2580, 300));
  EXPECT_EQ(real({2580, 300}), (Size{2580, 300}));
  EXPECT_FALSE(gui->set_scale(plugin, 12.8)) << "zoom 2 would need 33024 pixels";
  EXPECT_EQ(reported(), (Size{2580, 300}));
  EXPECT_EQ(real({2580, 300}), (Size{2580, 300}));

  // The whole window shows the editor drawn at the new scale, as one opened at it would.
  const orvane::core::Image rescaled = shown();
  gui->destroy(plugin);
  open();
  EXPECT_EQ(real({2580, 300}), (Size{2580, 300}));
  const orvane::core::Image reopened = shown();
  ASSERT_EQ(rescaled.width(), 2580u);
  EXPECT_TRUE(std::ranges::equal(rescaled.words(), reopened.words()));
}

TEST_F(GuiZoomTest, AProjectsZoomSurvivesAHostThatRefusesToResize) {
  ASSERT_TRUE(gui->set_size(plugin, 2580, 300));
  const auto at_zoom_2 = save();
  ASSERT_TRUE(gui->set_size(plugin, 1290, 150));
  open();
  host.accept = false;
  ASSERT_TRUE(load(at_zoom_2));
  ASSERT_EQ(host.requests, (std::vector<Size>{{2580, 300}}));
  EXPECT_EQ(reported(), (Size{1290, 150})) << "the host kept its window: so does the editor";
  EXPECT_EQ(real({1290, 150}), (Size{1290, 150}));
  EXPECT_EQ(save(), at_zoom_2) << "a save keeps the project's zoom";
  gui->destroy(plugin);
  EXPECT_EQ(reported(), (Size{2580, 300})) << "the next window opens at the project's zoom";
  open();
  EXPECT_EQ(real({2580, 300}), (Size{2580, 300}));

  host.accept = true;
  ASSERT_TRUE(gui->set_size(plugin, 1290, 150));
  ASSERT_TRUE(load(at_zoom_2));
  EXPECT_EQ(reported(), (Size{2580, 300}));
  EXPECT_EQ(real({2580, 300}), (Size{2580, 300})) << "an accepting host gets the new size at once";
}

// The desktop's resource database with `dpi` on its last line, after `filler` bytes of
// other resources; nothing at all for an empty dpi.
void set_resources(xcb_connection_t* c, const std::string& dpi, size_t filler = 0) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 16, "RESOURCE_MANAGER"), nullptr);
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  if (dpi.empty()) {
    xcb_delete_property(c, root, atom);
  } else {
    std::string text;
    while (text.size() < filler) text += "Xcursor.theme:\tAdwaita\n";
    text += "Xft.dpi:\t" + dpi + "\n";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_STRING, 8, static_cast<uint32_t>(text.size()),
                        text.data());
  }
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

TEST_F(GuiZoomTest, EachNewWindowReadsTheDesktopsDpiWholeAndWithinTheZoomSteps) {
  const struct {
    const char* dpi;
    size_t filler;
    Size size;
  } rows[] = {
      {"192", 0, {2580, 300}},
      {"96", 0, {1290, 150}},
      // Beyond the first 256 KiB the server sends in one piece.
      {"144", 300u << 10, {1935, 225}},
      // 0.1, held to the smallest zoom step's 0.75: 967.5 x 112.5, rounded away from zero.
      {"9.6", 0, {968, 113}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dpi);
    set_resources(connection, row.dpi, row.filler);
    open();
    EXPECT_EQ(reported(), row.size);
    EXPECT_EQ(real(row.size), row.size);
    gui->destroy(plugin);
  }
  set_resources(connection, "");
}

TEST_F(GuiZoomTest, WithoutAHostTimerTheWindowAsksForMainThreadCallbacks) {
  host.timers = false;
  open();
  EXPECT_TRUE(host.host.timers.empty());
  const int before = host.host.callback_requests.load();
  // Each callback pumps the window, which asks for the next one a frame later.
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    plugin->on_main_thread(plugin);
  }
  EXPECT_GE(host.host.callback_requests.load() - before, 10);
  ASSERT_TRUE(gui->set_size(plugin, 1935, 225));
  EXPECT_EQ(real({1935, 225}), (Size{1935, 225}));
}

TEST_F(GuiZoomTest, WithAHostTimerAnIdleWindowAsksForNoCallbacks) {
  open();
  ASSERT_EQ(host.host.timers.size(), 1u);
  EXPECT_EQ(host.host.timers.begin()->second, 16u);
  // Opening leaves events to read (the map, an expose); after those the window is quiet.
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    plugin->on_main_thread(plugin);
  }
  const int before = host.host.callback_requests.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(host.host.callback_requests.load() - before, 1) << "a frame timer would have asked about 18 times";
  gui->destroy(plugin);
  EXPECT_TRUE(host.host.timers.empty()) << "closing gives the timer back";
}

TEST_F(GuiZoomTest, AHostValueIsPresentedOnTheTimerTickThatTakesItIn) {
  open();
  const auto* timer =
      static_cast<const abi::clap_plugin_timer_support*>(plugin->get_extension(plugin, abi::CLAP_EXT_TIMER_SUPPORT));
  // The map and the first expose, and their frames.
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer->on_timer(plugin, 0);
  }
  orvane::clap::MainThread& main = *orvane::clap::Clap::from(plugin)->main();
  const uint32_t gain = ostrel::index(ostrel::Param::Gain);
  const float before = main.editor.borrow()->model().value(gain);
  const uint64_t presented = main.window->inner()->borrow()->presenter().presented();
  main.link->end().publish_host(gain, 3.0f);
  timer->on_timer(plugin, 0);
  EXPECT_NE(main.editor.borrow()->model().value(gain), before) << "the tick took the value in";
  EXPECT_EQ(main.window->inner()->borrow()->presenter().presented(), presented + 1) << "and presented it";
}

}  // namespace gui_zoom_test
