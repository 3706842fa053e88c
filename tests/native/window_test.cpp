// The editor window's own rules, on the product's real editor, through a shell that plays
// the display: what is drawn and pushed when, zoom and scale, deferrals while busy, keys.

#include <gtest/gtest.h>

#include <memory>

#include "native/stub/stub_shell.h"
#include "native/window.h"
#include "ostrel/editor_definition.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"
#include "support/recording_link.h"

namespace {

using orvane::core::Size;
using orvane::native::EditorCell;
using orvane::native::EmbeddedWindow;
using orvane::native::EventReply;
using orvane::native::PointerButton;
using orvane::native::PresentState;
using orvane::native::WindowEvent;
using orvane::native::WindowOptions;
using orvane::native::stub::StubShell;
using orvane::native::stub::StubWindow;

class WindowTest : public ::testing::Test {
 protected:
  EmbeddedWindow open(WindowOptions options = {"Ostrel", {1290, 150}, 1.0f, false, true}) {
    auto window = orvane::native::open_embedded(shell, {"x11", 42}, options, state, ostrel::faceplate_raster());
    EXPECT_TRUE(window) << window.error();
    stub = shell.last;
    return std::move(*window);
  }
  // The display's part in a resize: the window reaches the size asked for.
  void settle_resize(double scale = 1.0) {
    const Size logical = stub->resize_requests.back();
    stub->handler->resized(static_cast<uint32_t>(logical.w * scale), static_cast<uint32_t>(logical.h * scale), scale);
  }
  float gain() { return state.borrow()->model().value(ostrel::index(ostrel::Param::gain)); }

  std::vector<orvane::bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  EditorCell state{ostrel::state(std::make_unique<orvane::test_support::RecordingLink>(sent, host))};
  StubShell shell;
  StubWindow* stub = nullptr;
};

TEST_F(WindowTest, OpensWithOneWholeFrameAndAnIdleEditorPushesNothing) {
  EmbeddedWindow window = open();
  EXPECT_EQ(stub->timer_period, orvane::native::WINDOW_TIMER_MS);
  EXPECT_EQ(stub->surface->width, 1290u);
  EXPECT_EQ(stub->surface->height, 150u);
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
  EXPECT_EQ(stub->surface->width, 2580u);
  window.set_zoom(1.5f);
  ASSERT_EQ(stub->resize_requests.size(), 1u);
  EXPECT_EQ(stub->resize_requests[0], (Size{1935, 225}));
  settle_resize(2.0);
  stub->pump();
  EXPECT_EQ(stub->surface->width, 3870u);
  EXPECT_EQ(stub->surface->height, 450u);
  EXPECT_TRUE(stub->surface->pushes.back().all) << "a new size is pushed whole";
  window.set_zoom(1.5f);
  EXPECT_EQ(stub->resize_requests.size(), 1u) << "the same zoom asks for nothing";
}

TEST_F(WindowTest, ResizesAndDrawsArrivingWhileBusyWaitForTheWindowTimer) {
  EmbeddedWindow window = open();
  const size_t pushes = stub->surface->pushes.size();
  {
    auto busy = window.inner()->borrow_mut();
    stub->handler->resized(1935, 225, 1.5);
    EXPECT_TRUE(stub->handler->draw());
    EXPECT_EQ(stub->surface->width, 1290u);
  }
  EXPECT_EQ(stub->surface->pushes.size(), pushes);
  stub->handler->on_timer();
  EXPECT_EQ(stub->surface->width, 1935u) << "zoom 1 at system scale 1.5";
  ASSERT_TRUE(stub->handler->draw());
  EXPECT_TRUE(stub->surface->pushes.back().all);
}

TEST_F(WindowTest, AFailedPresentIsRetriedWhole) {
  EmbeddedWindow window = open();
  stub->surface->fail_next = "gone";
  window.inner()->borrow_mut()->present_state = PresentState::full;
  EXPECT_FALSE(stub->handler->draw());
  EXPECT_EQ(window.inner()->borrow()->present_state, PresentState::full);
  EXPECT_TRUE(stub->handler->draw());
  EXPECT_TRUE(stub->surface->pushes.back().all);
}

TEST_F(WindowTest, KeysGoToTheHostAndZoomKeysOnlyWhenAsked) {
  {
    EmbeddedWindow window = open();
    EXPECT_EQ(stub->handler->on_event({WindowEvent::KeyChanged{"3", true, {}}}), EventReply::ignored);
    EXPECT_TRUE(stub->resize_requests.empty());
  }
  EmbeddedWindow window = open({"Gallery", {1290, 150}, 1.0f, true, false});
  EXPECT_EQ(stub->handler->on_event({WindowEvent::KeyChanged{"3", true, {}}}), EventReply::consumed);
  ASSERT_EQ(stub->resize_requests.size(), 1u);
  EXPECT_EQ(stub->resize_requests[0], (Size{1290 * 1.25f, 150 * 1.25f}));
  EXPECT_EQ(stub->handler->on_event({WindowEvent::KeyChanged{"3", false, {}}}), EventReply::consumed)
      << "a release is the editor's, and changes nothing";
  EXPECT_EQ(stub->resize_requests.size(), 1u);
}

TEST_F(WindowTest, ADragInDevicePixelsMovesTheKnobAndItsCursor) {
  shell.scale = 2.0;
  EmbeddedWindow window = open();
  const auto& rect = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(ostrel::faceplate::ControlSlot::gain)].rect;
  const double x = (rect.x + rect.w / 2) * 2.0;
  double y = (rect.y + rect.h / 2) * 2.0;
  const float before = gain();
  auto& handler = *stub->handler;
  handler.on_event({WindowEvent::PointerMoved{x, y, {}}});
  handler.on_event({WindowEvent::ButtonPressed{{PointerButton::Tag::Left, 0}, {}}});
  for (int i = 0; i < 5; ++i) handler.on_event({WindowEvent::PointerMoved{x, y -= 20.0, {}}});  // 50 logical up
  EXPECT_EQ(stub->cursors.back(), orvane::core::CursorShape::up_down) << "a knob drags up and down";
  handler.on_event({WindowEvent::ButtonReleased{{PointerButton::Tag::Left, 0}, {}}});
  EXPECT_GT(gain(), before);
  EXPECT_GT(stub->redraw_requests, 0);
  stub->pump();
  EXPECT_FALSE(stub->surface->pushes.back().all) << "a knob's change is pushed as its rectangles";
}

TEST_F(WindowTest, FileDragsAreAcceptedAsCopies) {
  EmbeddedWindow window = open();
  EXPECT_EQ(stub->handler->on_event({WindowEvent::FileDragEntered{}}), EventReply::accept_drop);
  EXPECT_EQ(stub->handler->on_event({WindowEvent::FileDragMoved{}}), EventReply::accept_drop);
  EXPECT_EQ(stub->handler->on_event({WindowEvent::FileDragLeft{}}), EventReply::consumed);
}

TEST_F(WindowTest, HandoffRefusesABuilderThatRanElsewhere) {
  // A shell that builds the handler later, as one with its own event thread would.
  struct LateShell : orvane::native::WindowShell {
    std::expected<std::unique_ptr<orvane::native::ShellWindow>, std::string> open_child(
        orvane::native::ParentWindow, std::string_view, Size, orvane::native::HandlerBuilder) override {
      return std::make_unique<StubWindow>();
    }
  } late;
  const auto window = orvane::native::open_embedded(late, {"x11", 42}, {"Ostrel", {1290, 150}, 1.0f, false, true},
                                                    state, ostrel::faceplate_raster());
  ASSERT_FALSE(window);
  EXPECT_EQ(window.error(),
            "orvane: the window builder ran on another thread; embedded editors are not supported on this platform yet");
}

}  // namespace

namespace {

TEST_F(WindowTest, PastesReadTheWindowsClipboardWhileItIsOpen) {
  const auto paste = [&] {
    auto borrowed = state.borrow();
    const auto& source = borrowed->paste_source;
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

}  // namespace

namespace {

TEST_F(WindowTest, AnOpenPanelTakesTheKeysTheHostOtherwiseKeeps) {
  EmbeddedWindow window = open();
  const auto key = [&](const char* name) { return stub->handler->on_event({WindowEvent::KeyChanged{name, true, {}}}); };
  EXPECT_EQ(key("ArrowDown"), EventReply::ignored);
  const uint32_t stereo = ostrel::index(ostrel::Param::stereo);
  state.borrow_mut()->view_requests().push_back(
      {.kind = orvane::binding::ViewRequestKind::open_menu, .control = ostrel::faceplate::id(ostrel::faceplate::ControlSlot::stereo), .param = stereo});
  stub->handler->on_event({WindowEvent::PointerMoved{5, 5, {}}});
  EXPECT_EQ(key("ArrowDown"), EventReply::consumed) << "a menu walks on arrows";
  EXPECT_EQ(key("Escape"), EventReply::consumed);
  EXPECT_EQ(key("ArrowDown"), EventReply::ignored) << "closed: the host's again";
}

}  // namespace
