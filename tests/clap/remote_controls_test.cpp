// "clap.remote-controls" through the real module: two pages a controller maps knob by knob.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "clap/abi/ext/remote_controls.h"
#include "plugin_fixture.h"

namespace ostrel_test {
namespace {

class RemoteControlsTest : public PluginTest {
 protected:
  const abi::clap_plugin_remote_controls* remote(const char* id = abi::CLAP_EXT_REMOTE_CONTROLS) {
    return instance->extension<abi::clap_plugin_remote_controls>(id);
  }
  std::string name_of(abi::clap_id id) {
    if (id == abi::CLAP_INVALID_ID) return "";
    for (uint32_t i = 0; i < params().count(plugin()); ++i) {
      abi::clap_param_info info{};
      if (params().get_info(plugin(), i, &info) && info.id == id) return info.name;
    }
    return "unknown id " + std::to_string(id);
  }
};

TEST_F(RemoteControlsTest, TwoPagesInKnobOrder) {
  struct Row {
    const char* page;
    std::array<const char*, 8> slots;
  };
  const Row rows[] = {
      {"Crush", {"Bit Depth", "Gamma", "Smoothing", "Crush Mode", "Gain", "Mix", "Stereo", "Auto Gain"}},
      {"Auto Gain", {"Auto Gain", "Detect", "Decay", "Gain", "Mix", "", "", ""}},
  };
  ASSERT_NE(remote(), nullptr);
  EXPECT_EQ(remote(abi::CLAP_EXT_REMOTE_CONTROLS_COMPAT), remote()) << "hosts still ask by the draft id";
  ASSERT_EQ(remote()->count(plugin()), std::size(rows));
  for (uint32_t p = 0; p < std::size(rows); ++p) {
    SCOPED_TRACE(rows[p].page);
    abi::clap_remote_controls_page page;
    std::memset(&page, 0x5A, sizeof page);
    ASSERT_TRUE(remote()->get(plugin(), p, &page));
    EXPECT_STREQ(page.page_name, rows[p].page);
    EXPECT_STREQ(page.section_name, "Ostrel");
    EXPECT_EQ(page.page_id, p);
    EXPECT_FALSE(page.is_for_preset);
    for (size_t slot = 0; slot < 8; ++slot) EXPECT_EQ(name_of(page.param_ids[slot]), rows[p].slots[slot]) << slot;
  }
  abi::clap_remote_controls_page page{};
  EXPECT_FALSE(remote()->get(plugin(), 2, &page));
  EXPECT_FALSE(remote()->get(plugin(), 0, nullptr));
}

}  // namespace
}  // namespace ostrel_test
