// Files dropped on the editor of the real plug-in: the preset reaches the engine and the
// host like any edit, and a library lands in the user's preset directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/audio_block.h"
#include "in_process_fixture.h"
#include "ostrel/params.h"
#include "support/finish_drop.h"

namespace ostrel_test {
namespace preset_drop_test {

namespace fs = std::filesystem;

// Files dropped straight into the editor state, as the view hands them over.
class PresetDropTest : public InProcessHomeTest {
 protected:
  // Drops `paths` and runs the editor's ticks until the drop is done; whether it was taken.
  bool drop(std::vector<std::string> paths) {
    const bool taken =
        orvane::editor::import_drop(editor(), orvane::core::DropPayload{orvane::core::DropPayload::Files{std::move(paths)}});
    EXPECT_TRUE(orvane::test_support::finish_drop(editor()));
    return taken;
  }
};

// The number after p is the parameter id: p4 is the bit depth and p7 the mix.
constexpr const char* BRIGHT =
    "# orvane preset\nformat = 1\nname = Bright\nproduct = Ostrel\nversion = 0.3.1\np4 = 6\np7 = 55\n";

TEST_F(PresetDropTest, DroppedPresetIsOneUndoStepThatReachesTheHost) {
  activate();
  start_processing();
  EXPECT_TRUE(drop({file("a.txt", "not a preset"), file("b.PRESET", BRIGHT)}));
  EXPECT_EQ(editor().preset().notice(), "Imported \u201cBright\u201d");
  EXPECT_EQ(editor().model().value(ostrel::index(ostrel::Param::BitDepth)), 6.0f);

  orvane::host::AudioBlock block(2, 2, 64);
  audio.run([&] { plugin->process(plugin, &block.process(64)); });
  // Each changed parameter arrives as begin, value, end.
  std::vector<std::pair<uint16_t, uint32_t>> events;
  for (uint32_t i = 0; i < block.out_events.size(); ++i) {
    const auto* e = block.out_events.get(i);
    events.emplace_back(e->type, reinterpret_cast<const abi::clap_event_param_gesture*>(e)->param_id);
  }
  for (abi::clap_id id : {4u, 7u}) {
    EXPECT_NE(std::ranges::find(events, std::pair<uint16_t, uint32_t>{abi::CLAP_EVENT_PARAM_GESTURE_BEGIN, id}), events.end());
    EXPECT_NE(std::ranges::find(events, std::pair<uint16_t, uint32_t>{abi::CLAP_EVENT_PARAM_VALUE, id}), events.end());
    EXPECT_NE(std::ranges::find(events, std::pair<uint16_t, uint32_t>{abi::CLAP_EVENT_PARAM_GESTURE_END, id}), events.end());
  }
  EXPECT_TRUE(editor().undo());
  EXPECT_EQ(editor().model().value(ostrel::index(ostrel::Param::BitDepth)), 4.0f);
  EXPECT_EQ(editor().model().value(ostrel::index(ostrel::Param::Mix)), 100.0f);
}

TEST_F(PresetDropTest, DroppedLibraryLandsInThePresetDirectory) {
  const fs::path presets = home / "Ostrel" / "presets";
  fs::create_directories(presets);
  std::ofstream(presets / "Bright.preset") << BRIGHT;
  const std::string bank = std::string("# orvane preset library\nlibrary = 1\nproduct = Ostrel\nversion = 0.3.1\n\n[Bright]\n") +
                           BRIGHT + "\n[Drums/Snap]\n" +
                           "# orvane preset\nformat = 1\nname = Snap\nproduct = Ostrel\nversion = 0.3.1\np4 = 2\n";
  EXPECT_TRUE(drop({file("set.presetbank", bank)}));
  ASSERT_TRUE(editor().preset().notice());
  EXPECT_EQ(*editor().preset().notice(), "Imported 2 presets (1 renamed)");
  EXPECT_TRUE(fs::exists(presets / "Bright 2.preset"));
  EXPECT_TRUE(fs::exists(presets / "Drums" / "Snap.preset"));
  EXPECT_EQ(editor().model().value(ostrel::index(ostrel::Param::BitDepth)), 4.0f) << "importing a library loads nothing";

  const float before = editor().model().value(ostrel::index(ostrel::Param::Mix));
  EXPECT_TRUE(drop({file("broken.preset", "\xc3\x28 garbage")}));
  EXPECT_TRUE(editor().preset().notice()->starts_with("Couldn't import: "));
  EXPECT_EQ(editor().model().value(ostrel::index(ostrel::Param::Mix)), before);
}

}  // namespace preset_drop_test
}  // namespace ostrel_test
