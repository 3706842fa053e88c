// The editor window on a real X server (the suite runs these under Xvfb): a child of a
// host's top-level window, its pixels on screen equal to the editor's frame at every zoom,
// the properties embedders and file managers look for, and their removal on close.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "core/pixels.h"
#include "editor/view/editor_view.h"
#include "native/window.h"
#include "native/x11/x11_shell.h"
#include "support/native_gallery.h"

namespace editor_window_test {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr),
                                       &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<uint32_t> property(xcb_connection_t* c, xcb_window_t w, const char* name) {
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr),
      &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

class EditorWindowTest : public ::testing::Test, protected orvane::test_support::GalleryEditor {
 protected:
  void SetUp() override { create_host_window(true); }
  void create_host_window(bool mapped) {
    connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0) << "these tests need an X server (DISPLAY)";
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    host_window = xcb_generate_id(connection);
    const uint32_t background = screen->black_pixel;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, host_window, screen->root, 0, 0, 2700, 400, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    if (mapped) xcb_map_window(connection, host_window);
    xcb_flush(connection);
  }
  void TearDown() override {
    window.reset();
    xcb_destroy_window(connection, host_window);
    xcb_disconnect(connection);
  }

  void open(float zoom = 1.0f) {
    orvane::native::x11::X11Shell shell({.scale = 1.0, .wake = {}});
    auto opened = orvane::native::open_embedded(shell, {"x11", host_window}, orvane::test_support::gallery_options(zoom),
                                                state, gallery::faceplate_raster());
    ASSERT_TRUE(opened) << opened.error();
    window.emplace(std::move(*opened));
  }
  // Runs the window like a host's timer until `done` or a second has passed.
  template <typename F>
  bool run_until(F done) {
    for (int i = 0; i < 100; ++i) {
      window->tick();
      window->shell()->pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  xcb_window_t child() {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, host_window), nullptr),
                                       &std::free);
    if (!tree || xcb_query_tree_children_length(tree.get()) != 1) return XCB_WINDOW_NONE;
    return xcb_query_tree_children(tree.get())[0];
  }
  std::pair<uint16_t, uint16_t> size_of(xcb_window_t w) {
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, w), nullptr),
                                      &std::free);
    return g ? std::pair{g->width, g->height} : std::pair<uint16_t, uint16_t>{0, 0};
  }
  // How many pixels on screen differ from what a fresh view of the same state draws.
  size_t pixels_unlike_a_fresh_frame(xcb_window_t w, float scale) {
    orvane::core::Image expected;
    {
      auto borrowed = state.borrow_mut();
      orvane::editor::EditorView view(*borrowed, gallery::faceplate_raster());
      view.set_scale(scale);
      expected.resize(view.frame_size().width, view.frame_size().height);
      view.render(*borrowed, expected.pixels());
    }
    const auto [width, height] = size_of(w);
    if (width != expected.width() || height != expected.height()) return SIZE_MAX;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, ~0u),
                            nullptr),
        &std::free);
    if (!image) return SIZE_MAX;
    const auto* words = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    size_t unlike = 0;
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        unlike += (words[y * width + x] & 0xFF'FFFFu) != (expected.pixels().at(x, y) & 0xFF'FFFFu);
      }
    }
    return unlike;
  }

  xcb_connection_t* connection = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_window_t host_window = 0;
  std::optional<orvane::native::EmbeddedWindow> window;
};

TEST_F(EditorWindowTest, TheChildShowsTheEditorsFrameAtEachZoom) {
  open();
  const xcb_window_t editor = child();
  ASSERT_NE(editor, XCB_WINDOW_NONE);
  EXPECT_EQ(size_of(editor), (std::pair<uint16_t, uint16_t>{760, 200}));
  EXPECT_TRUE(run_until([&] { return pixels_unlike_a_fresh_frame(editor, 1.0f) == 0; }))
      << pixels_unlike_a_fresh_frame(editor, 1.0f) << " pixels differ";
  window->set_zoom(2.0f);
  EXPECT_TRUE(run_until([&] { return size_of(editor) == std::pair<uint16_t, uint16_t>{1520, 400}; }));
  EXPECT_TRUE(run_until([&] { return pixels_unlike_a_fresh_frame(editor, 2.0f) == 0; }))
      << pixels_unlike_a_fresh_frame(editor, 2.0f) << " pixels differ";
}

TEST_F(EditorWindowTest, AnIdleEditorPresentsNothing) {
  open();
  run_until([] { return false; });  // a second for the map, the expose and their frames
  const uint64_t settled = window->inner()->borrow()->presenter().presented();
  run_until([] { return false; });  // another second of ticks with nothing new
  EXPECT_EQ(window->inner()->borrow()->presenter().presented(), settled);
}

TEST_F(EditorWindowTest, AHostThatShowsItsWindowAfterEmbeddingStillSeesTheFrame) {
  xcb_destroy_window(connection, host_window);
  xcb_disconnect(connection);
  create_host_window(false);
  open();
  window->set_badge("v0.3.1");
  for (int i = 0; i < 10; ++i) run_until([] { return true; });  // ticks and draws while nothing is viewable
  xcb_map_window(connection, host_window);
  xcb_flush(connection);
  const xcb_window_t editor = child();
  EXPECT_TRUE(run_until([&] { return pixels_unlike_a_fresh_frame(editor, 1.0f) < 2000; }))
      << pixels_unlike_a_fresh_frame(editor, 1.0f) << " pixels differ";
}

TEST_F(EditorWindowTest, EmbeddersAndFileManagersFindTheirPropertiesUntilItCloses) {
  open(1.5f);
  const xcb_window_t editor = child();
  ASSERT_NE(editor, XCB_WINDOW_NONE);
  EXPECT_EQ(size_of(editor), (std::pair<uint16_t, uint16_t>{1140, 300}));
  EXPECT_EQ(property(connection, editor, "XdndAware"), 5u);
  EXPECT_EQ(property(connection, editor, "_XEMBED_INFO"), 0u) << "XEmbed version 0";
  // The host's top-level takes no drops itself, so it forwards them to the editor.
  EXPECT_EQ(property(connection, host_window, "XdndProxy"), editor);
  window.reset();
  EXPECT_EQ(property(connection, host_window, "XdndProxy"), std::nullopt);
  EXPECT_EQ(child(), XCB_WINDOW_NONE);
}

TEST_F(EditorWindowTest, AParentThatIsNoWindowIsRefused) {
  orvane::native::x11::X11Shell shell({});
  const auto opened = orvane::native::open_embedded(shell, {"x11", 0x7FFF'FFF0}, orvane::test_support::gallery_options(),
                                                    state, gallery::faceplate_raster());
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "the host's window 0x7ffffff0 does not exist");
  const auto other = orvane::native::open_embedded(shell, {"wayland", 1}, orvane::test_support::gallery_options(), state,
                                                   gallery::faceplate_raster());
  ASSERT_FALSE(other);
}

}  // namespace editor_window_test
