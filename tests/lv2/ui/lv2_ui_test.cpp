// The LV2 editor in a real X window (the suite runs these under Xvfb), instantiated as an
// LV2 host instantiates it: found through lilv, embedded in the host's parent window, told
// the host's port values, and dragged with a real pointer, its edits arriving as port
// writes inside one grab.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lv2/lilv_host.h"
#include "lv2/ports.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"
#include "support/host_window.h"

namespace ostrel_test {
namespace lv2_ui_test {

using namespace std::chrono_literals;

// What the editor told the host, in order.
struct HostSide {
  struct Write {
    uint32_t port;
    float value;
  };
  std::vector<Write> writes;
  std::vector<std::pair<uint32_t, bool>> touches;
  std::vector<std::pair<int, int>> sizes;
  // Every call in order: 'w' a write, 't'/'r' a touch and its release.
  std::string order;

  static void write(LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    auto* self = static_cast<HostSide*>(c);
    ASSERT_EQ(format, 0u);
    ASSERT_EQ(size, sizeof(float));
    self->writes.push_back({port, *static_cast<const float*>(buffer)});
    self->order += 'w';
  }
  static void touch(LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
    auto* self = static_cast<HostSide*>(h);
    self->touches.emplace_back(port, grabbed);
    self->order += grabbed ? 't' : 'r';
  }
  static int resize(LV2UI_Feature_Handle h, int w, int hgt) {
    static_cast<HostSide*>(h)->sizes.emplace_back(w, hgt);
    return 0;
  }
};

class Lv2UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(parent, 0u);

    // Step 1: the editor as lilv describes it.
    const LilvPlugin* plugin = lilv.plugin();
    ASSERT_NE(plugin, nullptr);
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    ASSERT_EQ(lilv_uis_size(uis), 1u);
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    EXPECT_TRUE(lilv_ui_is_a(ui, lilv.uri(LV2_UI__X11UI)));
    char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
    ui_uri = lilv_node_as_uri(lilv_ui_get_uri(ui));
    lilv_uis_free(uis);

    // Step 2: its module, through the entry point.
    module = dlopen(binary, RTLD_NOW | RTLD_LOCAL);
    lilv_free(binary);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(dlsym(module, "lv2ui_descriptor"));
    ASSERT_NE(entry, nullptr);
    descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(ui_uri, descriptor->URI);
    EXPECT_EQ(entry(1), nullptr);
  }
  void TearDown() override {
    if (handle != nullptr) descriptor->cleanup(handle);
    if (module != nullptr) dlclose(module);
  }

  void instantiate() {
    touch = {&host, &HostSide::touch};
    resize = {&host, &HostSide::resize};
    const LV2_Feature parent_feature{LV2_UI__parent, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))};
    const LV2_Feature touch_feature{LV2_UI__touch, &touch};
    const LV2_Feature resize_feature{LV2_UI__resize, &resize};
    const LV2_Feature* features[] = {&parent_feature, &touch_feature, &resize_feature, &lilv.urids.map_entry, nullptr};
    LV2UI_Widget widget = nullptr;
    handle = descriptor->instantiate(descriptor, orvane::lv2::plugin_uri("labs.quenby.ostrel").c_str(),
                                     OSTREL_LV2_BUNDLE "/", &HostSide::write, &host, &widget, features);
    ASSERT_NE(handle, nullptr);
    editor = static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(widget));
    ASSERT_NE(editor, 0u);
    idle_interface = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle_interface, nullptr);
    idle_for(200ms);
  }
  void idle_for(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
      ASSERT_EQ(idle_interface->idle(handle), 0);
      std::this_thread::sleep_for(10ms);
    }
  }
  // The editor window's parent and its position on the screen.
  std::pair<xcb_window_t, std::pair<int, int>> placement() {
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, editor), nullptr);
    auto* at = xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, editor,
                                                                                     xcb_setup_roots_iterator(
                                                                                         xcb_get_setup(connection))
                                                                                         .data->root,
                                                                                     0, 0),
                                               nullptr);
    std::pair<xcb_window_t, std::pair<int, int>> found{tree ? tree->parent : 0, {at ? at->dst_x : 0, at ? at->dst_y : 0}};
    std::free(tree);
    std::free(at);
    return found;
  }
  void port_event(const char* symbol, float value) {
    for (uint32_t i = 0; i < ostrel::PARAMS.size(); ++i) {
      if (orvane::lv2::port_symbol(ostrel::PARAMS[i].name) == symbol) {
        descriptor->port_event(handle, i, sizeof value, 0, &value);
        return;
      }
    }
    FAIL() << "no port " << symbol;
  }

  HostWindow host_window{1400, 300};
  xcb_connection_t* connection = host_window.connection;
  xcb_window_t parent = host_window.window;
  LilvHost lilv;
  std::string ui_uri;
  void* module = nullptr;
  const LV2UI_Descriptor* descriptor = nullptr;
  HostSide host;
  LV2UI_Touch touch{};
  LV2UI_Resize resize{};
  LV2UI_Handle handle = nullptr;
  const LV2UI_Idle_Interface* idle_interface = nullptr;
  xcb_window_t editor = 0;
};

TEST_F(Lv2UiTest, EmbedsInTheParentAndAsksForTheFaceplatesSize) {
  instantiate();
  EXPECT_EQ(placement().first, parent);
  ASSERT_FALSE(host.sizes.empty());
  EXPECT_EQ(host.sizes.front(), std::make_pair(1290, 150)) << "zoom 1 at the virtual screen's scale of 1";
  // Host values the editor takes in are not sent back.
  port_event("bit_depth", 8.0f);
  port_event("stereo", 0.0f);
  idle_for(100ms);
  EXPECT_TRUE(host.writes.empty());
  EXPECT_TRUE(host.touches.empty());
  // The host may ask for another size: the editor snaps to a zoom step, and says nothing.
  const auto* own_resize = static_cast<const LV2UI_Resize*>(descriptor->extension_data(LV2_UI__resize));
  ASSERT_NE(own_resize, nullptr);
  EXPECT_EQ(own_resize->ui_resize(handle, 2580, 300), 0);
  // The editor resizes on its idle calls; a busy machine may need a few more of them.
  std::pair<int, int> size{0, 0};
  for (int i = 0; i < 50 && size != std::make_pair(2580, 300); ++i) {
    idle_for(100ms);
    auto* g = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, editor), nullptr);
    ASSERT_NE(g, nullptr);
    size = {g->width, g->height};
    std::free(g);
  }
  EXPECT_EQ(size, std::make_pair(2580, 300));
}

TEST_F(Lv2UiTest, AKnobDragFromTheHostsValueWritesRisingValuesToItsPortInsideOneGrab) {
  instantiate();
  const uint32_t port = ostrel::index(ostrel::Param::BitDepth);
  // The knob follows the host first, so the drag starts from the host's value.
  port_event("bit_depth", 8.0f);
  idle_for(100ms);
  const auto& rect = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(ostrel::faceplate::ControlSlot::BitDepth)].rect;
  const auto [x, y] = placement().second;
  const int cx = x + static_cast<int>(rect.x + rect.w / 2);
  const int cy = y + static_cast<int>(rect.y + rect.h / 2);

  // The pointer moves while the host keeps calling idle, as a user's hand would.
  std::string drag = "xdotool mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " mousedown 1";
  for (int step = 1; step <= 5; ++step) {
    drag += " sleep 0.04 mousemove " + std::to_string(cx) + " " + std::to_string(cy - 10 * step);
  }
  drag += " sleep 0.1 mouseup 1";
  std::atomic<int> status{-1};
  std::thread hand([&] { status = std::system(drag.c_str()); });
  while (status.load() < 0) idle_for(20ms);
  hand.join();
  ASSERT_EQ(status.load(), 0) << drag;
  idle_for(200ms);

  ASSERT_GE(host.writes.size(), 2u);
  for (const auto& w : host.writes) EXPECT_EQ(w.port, port);
  std::vector<float> values;
  for (const auto& w : host.writes) values.push_back(w.value);
  EXPECT_TRUE(std::ranges::is_sorted(values)) << "values fell back during an upward drag";
  EXPECT_GT(values.front(), 8.0f);
  EXPECT_LE(values.back(), ostrel::PARAMS[port].max);
  ASSERT_EQ(host.touches.size(), 2u);
  EXPECT_EQ(host.touches.front(), std::make_pair(port, true));
  EXPECT_EQ(host.touches.back(), std::make_pair(port, false));
  EXPECT_EQ(host.order.front(), 't');
  EXPECT_EQ(host.order.back(), 'r');
}

}  // namespace lv2_ui_test
}  // namespace ostrel_test
