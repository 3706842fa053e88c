// orvane-host info: what a host learns from scanning the real module.

#include "host/info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/test_files.h"

namespace {

TEST(Info, ShowsExtensionsModulationAndControllerPages) {
  const std::string printed = orvane::host::testing::printed_by(
      [](std::FILE* out) { EXPECT_EQ(orvane::host::run_info(OSTREL_CLAP_PATH, out), 0); });
  const char* lines[] = {
      "extensions: clap.audio-ports, clap.note-ports, clap.latency, clap.params, clap.state, clap.gui, "
      "clap.timer-support, clap.state-context/2, clap.preset-load/2, clap.remote-controls/2, clap.param-indication/4\n",
      "0.0 dB       automatable, modulatable\n",
      "Linked       stepped, enum, automatable\n",
      "remote-control pages (2):\n"
      "  Ostrel / Crush: Bit Depth, Gamma, Smoothing, Crush Mode, Gain, Mix, Stereo, Auto Gain\n"
      "  Ostrel / Auto Gain: Auto Gain, Detect, Decay, Gain, Mix, -, -, -\n",
  };
  for (const char* line : lines) EXPECT_NE(printed.find(line), std::string::npos) << line << "\nin\n" << printed;
}

}  // namespace
