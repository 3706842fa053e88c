// The editor window's own rules, on the gallery's editor, through a shell that plays the
// display: what is drawn and pushed when, zoom and scale, deferrals while busy, keys.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "native/stub/stub_shell.h"
#include "native/window.h"
#include "support/memory_store.h"
#include "support/native_gallery.h"

namespace window_test {

using orvane::core::Size;
using orvane::native::EmbeddedWindow;
using orvane::native::EventReply;
using orvane::native::PointerButton;
using orvane::native::PresentState;
using orvane::native::WindowEvent;
using orvane::native::WindowOptions;
using orvane::native::stub::StubShell;
using orvane::native::stub::StubWindow;
using orvane::test_support::gallery_options;
using orvane::test_support::gallery_rect;
using Slot = gallery::Slot;

class WindowTest : public ::testing::Test, protected orvane::test_support::GalleryEditor {
 protected:
  EmbeddedWindow open(WindowOptions options = gallery_options()) {
    auto window = orvane::native::open_embedded(shell, {"x11", 42}, options, state, gallery::faceplate_raster());
    EXPECT_TRUE(window) << window.error();
    stub = shell.last;
    return std::move(*window);
  }
  // The display's part in a resize: the window reaches the size asked for.
  void settle_resize(double scale = 1.0) {
    const Size logical = stub->resize_requests.back();
    stub->handler->resized(static_cast<uint32_t>(logical.w * scale), static_cast<uint32_t>(logical.h * scale), scale);
  }

  StubShell shell;
  StubWindow* stub = nullptr;
};

TEST_F(WindowTest, OpensWithOneWholeFrameAndAnIdleEditorPushesNothing) {
  EmbeddedWindow window = open();
  EXPECT_EQ(stub->timer_period, orvane::native::WINDOW_TIMER_MS);
  EXPECT_EQ(stub->surface->width, 760u);
  EXPECT_EQ(stub->surface->height, 200u);
  ASSERT_EQ(stub->surface->pushes.size(), 1u);
  EXPECT_TRUE(stub->surface->pushes[0].all);
  for (int i = 0; i < 3; ++i) {
    stub->handler->on_timer();
    window.tick();
    stub->pump();
  }
  EXPECT_EQ(stub->redraw_requests, 0);
  EXPECT_EQ(stub->surface->pushes.size(), 1u);
}

TEST_F(WindowTest, ZoomAndDisplayScaleSetTheFrameSize) {
  shell.scale = 2.0;
  EmbeddedWindow window = open();
  EXPECT_EQ(stub->surface->width, 1520u);
  window.set_zoom(1.5f);
  ASSERT_EQ(stub->resize_requests.size(), 1u);
  EXPECT_EQ(stub->resize_requests[0], (Size{1140, 300}));
  settle_resize(2.0);
  stub->pump();
  EXPECT_EQ(stub->surface->width, 2280u);
  EXPECT_EQ(stub->surface->height, 600u);
  EXPECT_TRUE(stub->surface->pushes.back().all) << "a new size is pushed whole";
  window.set_zoom(1.5f);
  EXPECT_EQ(stub->resize_requests.size(), 1u) << "the same zoom asks for nothing";
}

TEST_F(WindowTest, ANewScaleResizesTheOpenWindowAndItsFrameAtOnce) {
  EmbeddedWindow window = open();
  window.set_zoom(1.5f);
  settle_resize();
  ASSERT_TRUE(window.set_scale(2.0));
  EXPECT_EQ(stub->scale, 2.0) << "the shell sizes the window at the new scale";
  ASSERT_EQ(stub->resize_requests.size(), 2u);
  EXPECT_EQ(stub->resize_requests.back(), (Size{1140, 300})) << "the same zoom, in logical units";
  EXPECT_EQ(stub->surface->width, 2280u) << "the frame follows before the display reports the resize";
  EXPECT_EQ(stub->surface->height, 600u);
  stub->pump();
  EXPECT_TRUE(stub->surface->pushes.back().all);
  EXPECT_TRUE(window.set_scale(2.0));
  EXPECT_EQ(stub->resize_requests.size(), 2u) << "the same scale asks for nothing";

  // At 21.6 zoom 2 would need 32832 pixels, one step past what a window can hold.
  for (const double refused : {21.6, 100.0, 0.0, -2.0}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(window.set_scale(refused));
    EXPECT_EQ(stub->scale, 2.0);
    EXPECT_EQ(stub->surface->width, 2280u) << "no frame is made for a scale the editor cannot fit";
  }
}

TEST_F(WindowTest, ADisplayScaleTheEditorCannotFitIsRefusedWithoutAFrame) {
  shell.scale = 100.0;
  auto window = orvane::native::open_embedded(shell, {"x11", 42}, gallery_options(), state, gallery::faceplate_raster());
  ASSERT_FALSE(window);
  EXPECT_EQ(window.error(), "orvane: the editor does not fit a window at the display's scale");
  shell.scale = 1.0;
  EmbeddedWindow opened = open();
  stub->handler->resized(23560, 6200, 31.0);
  EXPECT_EQ(stub->surface->width, 760u) << "a resize at such a scale keeps the frame it had";
}

TEST_F(WindowTest, ResizesAndDrawsArrivingWhileBusyWaitForTheWindowTimer) {
  EmbeddedWindow window = open();
  const size_t pushes = stub->surface->pushes.size();
  {
    auto busy = window.inner()->borrow_mut();
    stub->handler->resized(1140, 300, 1.5);
    EXPECT_TRUE(stub->handler->draw());
    EXPECT_EQ(stub->surface->width, 760u);
  }
  EXPECT_EQ(stub->surface->pushes.size(), pushes);
  stub->handler->on_timer();
  EXPECT_EQ(stub->surface->width, 1140u) << "zoom 1 at system scale 1.5";
  ASSERT_TRUE(stub->handler->draw());
  EXPECT_TRUE(stub->surface->pushes.back().all);
}

TEST_F(WindowTest, AFailedPresentIsRetriedWhole) {
  EmbeddedWindow window = open();
  stub->surface->fail_next = "gone";
  window.inner()->borrow_mut()->present_all();
  EXPECT_FALSE(stub->handler->draw());
  EXPECT_EQ(window.inner()->borrow()->present_state(), PresentState::Full);
  EXPECT_TRUE(stub->handler->draw());
  EXPECT_TRUE(stub->surface->pushes.back().all);
}

TEST_F(WindowTest, KeysGoToTheHostAndZoomKeysOnlyWhenAsked) {
  {
    EmbeddedWindow window = open();
    EXPECT_EQ(stub->handler->on_event({WindowEvent::KeyChanged{"3", true, {}}}), EventReply::Ignored);
    EXPECT_TRUE(stub->resize_requests.empty());
  }
  WindowOptions zoom_keys = gallery_options();
  zoom_keys.zoom_keys = true;
  zoom_keys.keys_to_host = false;
  EmbeddedWindow window = open(zoom_keys);
  EXPECT_EQ(stub->handler->on_event({WindowEvent::KeyChanged{"3", true, {}}}), EventReply::Consumed);
  ASSERT_EQ(stub->resize_requests.size(), 1u);
  EXPECT_EQ(stub->resize_requests[0], (Size{760 * 1.25f, 200 * 1.25f}));
  EXPECT_EQ(stub->handler->on_event({WindowEvent::KeyChanged{"3", false, {}}}), EventReply::Consumed)
      << "a release is the editor's, and changes nothing";
  EXPECT_EQ(stub->resize_requests.size(), 1u);
}

TEST_F(WindowTest, ADragInDevicePixelsMovesTheKnobAndItsCursor) {
  shell.scale = 2.0;
  EmbeddedWindow window = open();
  const auto& rect = gallery_rect(Slot::Trim);
  const double x = (rect.x + rect.w / 2) * 2.0;
  double y = (rect.y + rect.h / 2) * 2.0;
  const float before = value(gallery::Param::Trim);
  auto& handler = *stub->handler;
  handler.on_event({WindowEvent::PointerMoved{x, y, {}}});
  handler.on_event({WindowEvent::ButtonPressed{{PointerButton::Tag::Left, 0}, {}}});
  for (int i = 0; i < 5; ++i) handler.on_event({WindowEvent::PointerMoved{x, y -= 20.0, {}}});  // 50 logical up
  EXPECT_EQ(stub->cursors.back(), orvane::core::CursorShape::UpDown) << "a knob drags up and down";
  handler.on_event({WindowEvent::ButtonReleased{{PointerButton::Tag::Left, 0}, {}}});
  EXPECT_GT(value(gallery::Param::Trim), before);
  EXPECT_GT(stub->redraw_requests, 0);
  stub->pump();
  EXPECT_FALSE(stub->surface->pushes.back().all) << "a knob's change is pushed as its rectangles";
}

TEST_F(WindowTest, FileDragsAreAcceptedAsCopies) {
  EmbeddedWindow window = open();
  EXPECT_EQ(stub->handler->on_event({WindowEvent::FileDragEntered{}}), EventReply::AcceptDrop);
  EXPECT_EQ(stub->handler->on_event({WindowEvent::FileDragMoved{}}), EventReply::AcceptDrop);
  EXPECT_EQ(stub->handler->on_event({WindowEvent::FileDragLeft{}}), EventReply::Consumed);
}

TEST_F(WindowTest, HandoffRefusesABuilderThatRanElsewhere) {
  // A shell that builds the handler later, as one with its own event thread would.
  struct LateShell : orvane::native::WindowShell {
    std::expected<std::unique_ptr<orvane::native::ShellWindow>, std::string> open_child(
        orvane::native::ParentWindow, std::string_view, Size, orvane::native::HandlerBuilder) override {
      return std::make_unique<StubWindow>();
    }
  } late;
  const auto window = orvane::native::open_embedded(late, {"x11", 42}, gallery_options(), state,
                                                    gallery::faceplate_raster());
  ASSERT_FALSE(window);
  EXPECT_EQ(window.error(),
            "orvane: the window builder ran on another thread; embedded editors are not supported on this platform yet");
}

TEST_F(WindowTest, HandoffRefusesABuilderRunOnAnotherThreadOrAfterTheOpen) {
  // A shell that runs the builder where it likes: on a thread of its own, or later on
  // this one from a copy it kept.
  struct OddShell : orvane::native::WindowShell {
    bool threaded = false;
    orvane::native::HandlerBuilder kept;
    StubWindow window;
    std::expected<std::unique_ptr<orvane::native::ShellWindow>, std::string> open_child(
        orvane::native::ParentWindow, std::string_view, Size, orvane::native::HandlerBuilder builder) override {
      kept = std::move(builder);
      if (threaded) {
        std::expected<std::unique_ptr<orvane::native::WindowHandler>, std::string> built;
        std::thread([&] { built = kept(window); }).join();
        if (!built) return std::unexpected(built.error());
      }
      return std::make_unique<StubWindow>();
    }
  };
  const std::string other_thread =
      "orvane: the window builder ran on another thread; embedded editors are not supported on this platform yet";
  for (const bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "on another thread" : "after the open");
    OddShell odd;
    odd.threaded = threaded;
    const auto window = orvane::native::open_embedded(odd, {"x11", 42}, gallery_options(), state,
                                                      gallery::faceplate_raster());
    ASSERT_FALSE(window);
    EXPECT_EQ(window.error(), other_thread);
    const auto late = odd.kept(odd.window);
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error(), other_thread);
    EXPECT_FALSE(state.borrow()->paste_source()) << "the editor state was never touched";
  }
}

}  // namespace window_test

namespace window_test {

TEST_F(WindowTest, PastesReadTheWindowsClipboardWhileItIsOpen) {
  const auto paste = [&] {
    auto borrowed = state.borrow();
    const auto& source = borrowed->paste_source();
    return source ? (*source)() : std::nullopt;
  };
  {
    EmbeddedWindow window = open();
    EXPECT_EQ(paste(), std::nullopt) << "an empty clipboard";
    stub->clipboard = "Bass Line";
    EXPECT_EQ(paste(), "Bass Line");
  }
  EXPECT_EQ(paste(), std::nullopt) << "the window is gone";
}

}  // namespace window_test

namespace window_test {

TEST_F(WindowTest, AnOpenPanelTakesTheKeysTheHostOtherwiseKeeps) {
  EmbeddedWindow window = open();
  const auto key = [&](const char* name) { return stub->handler->on_event({WindowEvent::KeyChanged{name, true, {}}}); };
  EXPECT_EQ(key("ArrowDown"), EventReply::Ignored);
  state.borrow_mut()->view_requests().push_back({.kind = orvane::binding::ViewRequestKind::OpenMenu,
                                                  .control = gallery::id(Slot::Colour),
                                                  .param = gallery::index(gallery::Param::Colour)});
  stub->handler->on_event({WindowEvent::PointerMoved{5, 5, {}}});
  EXPECT_EQ(key("ArrowDown"), EventReply::Consumed) << "a menu walks on arrows";
  EXPECT_EQ(key("Escape"), EventReply::Consumed);
  EXPECT_EQ(key("ArrowDown"), EventReply::Ignored) << "closed: the host's again";
}

}  // namespace window_test

namespace window_test {

TEST_F(WindowTest, APanelThatTakesTextHoldsTheKeyboardFocusUntilItCloses) {
  state.borrow_mut()->preset().attach_store(std::make_unique<orvane::test_support::MemoryStore>(), {});
  EmbeddedWindow window = open();
  const auto key = [&](const char* name) { return stub->handler->on_event({WindowEvent::KeyChanged{name, true, {}}}); };
  const auto request = [&](orvane::binding::ViewRequestKind kind, Slot slot) {
    state.borrow_mut()->view_requests().push_back(
        {.kind = kind, .control = gallery::id(slot), .param = gallery::index(gallery::Param::Colour)});
  };
  // A menu walks on arrows with the pointer over it, but takes no text: the focus stays.
  request(orvane::binding::ViewRequestKind::OpenMenu, Slot::Colour);
  stub->handler->on_event({WindowEvent::PointerMoved{5, 5, {}}});
  EXPECT_TRUE(stub->text_focus.empty());
  EXPECT_EQ(key("Escape"), EventReply::Consumed);
  request(orvane::binding::ViewRequestKind::SaveAs, Slot::SaveAs);
  stub->handler->on_timer();
  EXPECT_EQ(stub->text_focus, std::vector<bool>{true}) << "Save As opened from a tick";
  stub->handler->on_timer();
  window.tick();
  EXPECT_EQ(stub->text_focus, std::vector<bool>{true}) << "asked once";
  EXPECT_EQ(key("Escape"), EventReply::Consumed);
  EXPECT_EQ(stub->text_focus, (std::vector<bool>{true, false})) << "given back as the dialog closed";
}

}  // namespace window_test
