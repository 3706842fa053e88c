// The presenter's choice between converting only what was redrawn and everything, against
// a surface that records its pushes; the frame is drawn into its back buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/pixels.h"
#include "native/present/presenter.h"
#include "native/stub/stub_shell.h"

namespace present_test {

using orvane::core::PixelRect;
using orvane::native::Presenter;
using orvane::native::stub::Push;
using orvane::native::stub::StubSurface;

TEST(BackBufferWord, KeepsTheColourAndDropsAlpha) {
  // A frame pixel (255, 154, 46, 255) is 0xFF FF 9A 2E; the word's bytes are 0, 255, 154, 46.
  EXPECT_EQ(orvane::native::back_buffer_word(0xFFFF'9A2Eu), 0x00FF'9A2Eu);
}

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(presenter.resize(8, 4)); }
  // Draws a frame into the back buffer as the compositor does: opaque frame pixels.
  void draw() {
    const orvane::core::Pixels target = presenter.target();
    for (uint32_t y = 0; y < 4; ++y) {
      for (uint32_t x = 0; x < 8; ++x) target.at(x, y) = 0xFF10'0000u | (y << 8) | x;
    }
  }
  // Presents after the back buffer holds a frame, then clears the log and draws again.
  void settle() {
    draw();
    ASSERT_TRUE(presenter.present({}, true, false));
    log->pushes.clear();
    draw();
  }
  // The back buffer's words that were made into back-buffer words (alpha dropped).
  size_t converted() const { return std::ranges::count_if(log->words, [](uint32_t w) { return w >> 24 == 0; }); }

  std::shared_ptr<StubSurface::Log> log = std::make_shared<StubSurface::Log>();
  Presenter presenter{std::make_unique<StubSurface>(log)};
};

TEST_F(PresenterTest, TheFirstFrameIsConvertedAndPushedWhole) {
  draw();
  const PixelRect one{1, 1, 2, 2};
  const auto whole = presenter.present(std::span(&one, 1), false, false);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(*whole) << "a fresh back buffer holds no previous frame";
  ASSERT_EQ(log->pushes.size(), 1u);
  EXPECT_TRUE(log->pushes[0].all);
  EXPECT_EQ(log->words[3 * 8 + 7], 0x0010'0307u);
  EXPECT_EQ(converted(), 32u) << "every word pushed is a back-buffer word";
}

TEST_F(PresenterTest, OnlyRedrawnRectanglesAreConvertedWhileTheBufferIsIntact) {
  settle();
  const struct {
    const char* name;
    std::vector<PixelRect> rects;
    bool full, exposed;
    bool whole;
    size_t converted;
    Push pushed;
  } rows[] = {
      {"two rectangles", {{0, 0, 2, 1}, {4, 2, 3, 2}}, false, false, false, 8, {{{0, 0, 2, 1}, {4, 2, 3, 2}}, false}},
      {"a zero-width rectangle converts nothing and is not pushed", {{2, 2, 0, 2}, {0, 0, 1, 1}}, false, false, false, 1,
       {{{0, 0, 1, 1}}, false}},
      {"exposed: the one rectangle converted, everything pushed", {{1, 1, 2, 2}}, false, true, false, 4, {{}, true}},
      {"a rectangle past the buffer is clipped to it", {{6, 3, 5, 5}}, false, false, false, 2, {{{6, 3, 5, 5}}, false}},
      {"no rectangles: everything", {}, false, false, true, 32, {{}, true}},
      {"full: everything", {{1, 1, 1, 1}}, true, false, true, 32, {{}, true}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto whole = presenter.present(row.rects, row.full, row.exposed);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, row.whole);
    EXPECT_EQ(converted(), row.converted);
    ASSERT_EQ(log->pushes.size(), 1u);
    EXPECT_EQ(log->pushes[0].all, row.pushed.all);
    EXPECT_EQ(log->pushes[0].rects, row.pushed.rects);
    log->pushes.clear();
    draw();
  }
}

TEST_F(PresenterTest, TheTargetIsTheBackBufferAndAResizeLosesItsFrame) {
  settle();
  EXPECT_TRUE(presenter.holds_last_frame());
  EXPECT_EQ(presenter.target().words, log->words.data()) << "frames are drawn where they are pushed from";
  ASSERT_TRUE(presenter.resize(5, 3));
  EXPECT_FALSE(presenter.holds_last_frame()) << "the next frame is drawn whole";
  const orvane::core::Pixels target = presenter.target();
  EXPECT_EQ(target.width, 5u);
  EXPECT_EQ(target.height, 3u);
}

TEST_F(PresenterTest, APushErrorComesBackWithTheSurfacesText) {
  log->fail_next = "the server went away";
  const auto result = presenter.present({}, true, false);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the server went away");
}

}  // namespace present_test
