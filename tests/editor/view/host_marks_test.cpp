// The host's marks on the faceplate: a modulation arc while the host modulates a parameter
// and a dot in the host's colour while it maps or automates one. Each mark redraws only its
// own control, and with no mark the faceplate is exactly what it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "core/raster/png.h"
#include "support/pixel_match.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace host_marks_test {

using Names = std::vector<std::string>;

uint32_t pixel(const core::Image& frame, float x, float y) {
  return frame.words()[static_cast<size_t>(y) * frame.width() + static_cast<size_t>(x)];
}

// Pixels of `rect` (logical units at scale 1) that differ between the frames.
size_t changed_in(const core::Image& a, const core::Image& b, const core::Rect& rect) {
  size_t n = 0;
  for (auto y = static_cast<size_t>(rect.y); y < static_cast<size_t>(rect.y + rect.h); ++y) {
    for (auto x = static_cast<size_t>(rect.x); x < static_cast<size_t>(rect.x + rect.w); ++x) {
      n += pixel(a, x, y) != pixel(b, x, y);
    }
  }
  return n;
}

// Saves a frame for looking at when OSTREL_PICTURES names a directory.
void keep(const core::Image& frame, const char* name) {
  const char* dir = std::getenv("OSTREL_PICTURES");
  if (dir == nullptr) return;
  const auto png = core::encode_png(frame);
  ASSERT_TRUE(png);
  std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

TEST_F(ViewTest, HostMarksRedrawOnlyTheirControl) {
  const uint32_t mix = test_layout::index(Param::Mix);
  const uint32_t level = test_layout::index(Param::Level);
  for (uint32_t i = 0; i < test_layout::PARAMS.size(); ++i) {
    state->set_modulation(i, 0.0f);
    state->set_indication(i, 0);
  }
  ViewDriver driver(*state);
  driver.render();
  const core::Image plain = driver.frame;
  const float mix_value = value_of(*state, Param::Mix);

  struct Row {
    const char* what;
    std::function<void(EditorState&)> change;
    Names redrawn;
    const char* picture;
  };
  const Row rows[] = {
      {"mix modulated up", [&](EditorState& s) { s.set_modulation(mix, 40.0f); }, {"mix"}, "marks_mod_up.png"},
      {"mix modulated down", [&](EditorState& s) { s.set_modulation(mix, -60.0f); }, {"mix"}, "marks_mod_down.png"},
      {"level automated", [&](EditorState& s) { s.set_indication(level, 0xFFFF3060); }, {"level"}, "marks_indication.png"},
      {"the same again", [](EditorState&) {}, {}, nullptr},
      {"both gone", [&](EditorState& s) { s.set_modulation(mix, 0.0f), s.set_indication(level, 0); }, {"level", "mix"}, nullptr},
  };
  core::Image last = plain;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.change(*state);
    EXPECT_EQ(driver.render(), row.redrawn);
    EXPECT_EQ(value_of(*state, Param::Mix), mix_value) << "a mark never moves the value";
    if (row.picture != nullptr) {
      keep(driver.frame, row.picture);
      EXPECT_GT(changed_in(driver.frame, last, control_of(ControlSlot::Mix).rect) +
                    changed_in(driver.frame, last, control_of(ControlSlot::Level).rect),
                20u);
    }
    last = driver.frame;
  }
  // A control redrawn into a damaged rectangle may antialias its edges a shade apart from
  // the first frame.
  EXPECT_TRUE(orvane::core::near_images(driver.frame, plain, 2)) << "without marks the faceplate is as it was";
}

TEST_F(ViewTest, TheIndicationDotHasTheHostsColour) {
  state->set_indication(test_layout::index(Param::Level), 0xFFFF3060);
  ViewDriver driver(*state);
  driver.render();
  const core::Rect& r = control_of(ControlSlot::Level).rect;
  const float radius = r.w / 20.0f;
  EXPECT_EQ(pixel(driver.frame, r.x + r.w - radius - 1.0f, r.y + radius + 1.0f) & 0xFFFFFF, 0xFF3060u);
}

}  // namespace host_marks_test
}  // namespace orvane::editor::view_test
