// Ostrel's editor view across zoom steps, as a window zooms it: it keeps the faceplate and
// the skin images of the zoom it shows and no other, and draws each zoom it comes back to
// exactly as a fresh view does.

#include <gtest/gtest.h>

#include <algorithm>

#include "snapshot/view_frame.h"

namespace ostrel {
namespace view_zoom_test {

using orvane::editor::EditorView;
using snapshot::ViewFrame;

TEST(ViewZoom, KeepsTheImagesOfTheShownZoomAloneAndDrawsLikeAFreshView) {
  ViewFrame frame;
  frame.render();
  for (const float zoom : {2.0f, 1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(zoom);
    frame.set_scale(zoom);
    frame.render();
    ViewFrame fresh;
    fresh.set_scale(zoom);
    fresh.render();
    const EditorView::CachedBytes cached = frame.view().cached_bytes();
    const orvane::core::PixelSize size = frame.view().frame_size();
    EXPECT_EQ(cached.faceplate, size_t{size.width} * size.height * 4) << "one faceplate, at the shown zoom";
    EXPECT_EQ(cached.skins, fresh.view().cached_bytes().skins) << "the skins of the shown zoom only";
    EXPECT_TRUE(std::ranges::equal(frame.image().words(), fresh.image().words())) << "the same pixels";
  }
}

}  // namespace view_zoom_test
}  // namespace ostrel
