// The host's marks on the faceplate: a modulation arc while the host modulates a parameter
// and a dot in the host's colour while it maps or automates one. Each mark redraws only its
// own control, and with no mark the faceplate is exactly what it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "clap/abi/ext/param_indication.h"
#include "core/raster/png.h"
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

// The largest difference of one channel between the frames: a control redrawn into a
// damaged rectangle may sample its rotated sprite a shade apart from the first frame.
int worst_difference(const core::Image& a, const core::Image& b) {
  int worst = 0;
  for (size_t i = 0; i < a.words().size(); ++i) {
    for (const int shift : {0, 8, 16, 24}) {
      worst = std::max(worst, std::abs(static_cast<int>((a.words()[i] >> shift) & 0xFF) -
                                       static_cast<int>((b.words()[i] >> shift) & 0xFF)));
    }
  }
  return worst;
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
  const uint32_t mix = ostrel::index(Param::mix);
  const uint32_t gain = ostrel::index(Param::gain);
  for (uint32_t i = 0; i < ostrel::PARAMS.size(); ++i) {
    state->set_modulation(i, 0.0f);
    state->set_indication(i, 0);
  }
  ViewDriver driver(*state);
  driver.render();
  const core::Image plain = driver.frame;
  const float mix_value = value_of(*state, Param::mix);

  struct Row {
    const char* what;
    std::function<void(EditorState&)> change;
    Names redrawn;
    const char* picture;
  };
  const Row rows[] = {
      {"mix modulated up", [&](EditorState& s) { s.set_modulation(mix, 40.0f); }, {"mix"}, "marks_mod_up.png"},
      {"mix modulated down", [&](EditorState& s) { s.set_modulation(mix, -60.0f); }, {"mix"}, "marks_mod_down.png"},
      {"gain automated", [&](EditorState& s) { s.set_indication(gain, 0xFFFF3060); }, {"gain"}, "marks_indication.png"},
      {"the same again", [](EditorState&) {}, {}, nullptr},
      {"both gone", [&](EditorState& s) { s.set_modulation(mix, 0.0f), s.set_indication(gain, 0); }, {"gain", "mix"}, nullptr},
  };
  core::Image last = plain;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.change(*state);
    EXPECT_EQ(driver.render(), row.redrawn);
    EXPECT_EQ(value_of(*state, Param::mix), mix_value) << "a mark never moves the value";
    if (row.picture != nullptr) {
      keep(driver.frame, row.picture);
      EXPECT_GT(changed_in(driver.frame, last, control_of(ostrel::faceplate::ControlSlot::mix).rect) +
                    changed_in(driver.frame, last, control_of(ostrel::faceplate::ControlSlot::gain).rect),
                20u);
    }
    last = driver.frame;
  }
  EXPECT_LE(worst_difference(driver.frame, plain), 2) << "without marks the faceplate is as it was";
}

TEST_F(ViewTest, TheIndicationDotHasTheHostsColour) {
  state->set_indication(ostrel::index(Param::gain), 0xFFFF3060);
  ViewDriver driver(*state);
  driver.render();
  const core::Rect& r = control_of(ostrel::faceplate::ControlSlot::gain).rect;
  const float radius = r.w / 20.0f;
  EXPECT_EQ(pixel(driver.frame, r.x + r.w - radius - 1.0f, r.y + radius + 1.0f) & 0xFFFFFF, 0xFF3060u);
}

TEST_F(ViewInPlugin, HostIndicationRedrawsOnlyTheControlItChanges) {
  namespace abi = clap::abi;
  const auto& indication = ext<abi::clap_plugin_param_indication>(abi::CLAP_EXT_PARAM_INDICATION);
  EXPECT_EQ(&ext<abi::clap_plugin_param_indication>(abi::CLAP_EXT_PARAM_INDICATION_COMPAT), &indication);
  ViewDriver driver(editor());
  driver.render();
  const core::Image plain = driver.frame;
  const abi::clap_color red{255, 255, 48, 96};
  const abi::clap_color blue{255, 40, 90, 255};
  const core::Rect& mix = control_of(ostrel::faceplate::ControlSlot::mix).rect;
  const float radius = mix.w / 20.0f;
  auto dot = [&] { return pixel(driver.frame, mix.x + mix.w - radius - 1.0f, mix.y + radius + 1.0f) & 0xFFFFFF; };
  const uint32_t no_dot = pixel(plain, mix.x + mix.w - radius - 1.0f, mix.y + radius + 1.0f) & 0xFFFFFF;

  struct Row {
    const char* what;
    std::function<void()> call;
    Names redrawn;
    uint32_t mix_dot;
  };
  using abi::CLAP_PARAM_INDICATION_AUTOMATION_NONE;
  using abi::CLAP_PARAM_INDICATION_AUTOMATION_PLAYING;
  using abi::CLAP_PARAM_INDICATION_AUTOMATION_RECORDING;
  const Row rows[] = {
      {"gain automation playing",
       [&] { indication.set_automation(plugin, 1, CLAP_PARAM_INDICATION_AUTOMATION_PLAYING, &red); }, {"gain"}, no_dot},
      {"mix mapped, no colour", [&] { indication.set_mapping(plugin, 7, true, nullptr, "K1", "Knob 1"); }, {"mix"},
       0xE0E0E0},
      {"mix automation over its mapping",
       [&] { indication.set_automation(plugin, 7, CLAP_PARAM_INDICATION_AUTOMATION_RECORDING, &blue); }, {"mix"},
       0x285AFF},
      {"mix automation gone, mapping again",
       [&] { indication.set_automation(plugin, 7, CLAP_PARAM_INDICATION_AUTOMATION_NONE, &blue); }, {"mix"}, 0xE0E0E0},
      {"an id the table lacks", [&] { indication.set_mapping(plugin, 99, true, &red, nullptr, nullptr); }, {}, 0xE0E0E0},
      {"mix unmapped", [&] { indication.set_mapping(plugin, 7, false, nullptr, nullptr, nullptr); }, {"mix"}, no_dot},
      {"gain automation gone",
       [&] { indication.set_automation(plugin, 1, CLAP_PARAM_INDICATION_AUTOMATION_NONE, nullptr); }, {"gain"}, no_dot},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.call();
    EXPECT_EQ(driver.render(), row.redrawn);
    EXPECT_EQ(dot(), row.mix_dot);
  }
  EXPECT_LE(worst_difference(driver.frame, plain), 2) << "with no indication nothing on the faceplate changes";
}

}  // namespace host_marks_test
}  // namespace orvane::editor::view_test
