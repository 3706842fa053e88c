// orvane-host presets: what a host's indexer finds in the real module, as the user reads it.

#include "host/preset_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(PresetList, ShowsLocationsPresetsAndSkippedFiles) {
  const fs::path home = fs::temp_directory_path() / ("ostrel-preset-list-" + std::to_string(getpid()));
  const fs::path presets = home / "Ostrel" / "presets";
  fs::create_directories(presets / "Bass");
  std::ofstream(presets / "Warm.preset") << "# orvane preset\nformat = 1\nproduct = Ostrel\nversion = 0.3.1\n"
                                            "name = Warm\ncomment = Soft and round\np4 = 6\n";
  std::ofstream(presets / "Bass" / "Deep.preset") << "# orvane preset\nformat = 1\nproduct = Ostrel\n"
                                                     "version = 0.3.1\nname = Deep\nauthor = Quenby\np4 = 3\n";
  std::ofstream(presets / "Bass" / "Broken.preset") << "garbage\n";
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", home.c_str(), 1);

  const std::string printed = orvane::host::testing::printed_by(
      [](std::FILE* out) { EXPECT_EQ(orvane::host::run_presets(OSTREL_CLAP_PATH, out), 0); });

  const std::string lines[] = {
      "provider labs.quenby.ostrel.presets \"Ostrel presets\"\n",
      "  file type: .preset\n",
      "  location \"User presets\" (user): " + presets.string() + "\n",
      "  preset \"Warm\" in " + (presets / "Warm.preset").string() + "\n    plug-in: labs.quenby.ostrel\n"
      "    description: Soft and round\n    modified: ",
      "  preset \"Deep\" in " + (presets / "Bass" / "Deep.preset").string() + "\n    plug-in: labs.quenby.ostrel\n"
      "    creator: Quenby\n    collection: Bass\n    modified: ",
      "  skipped: " + (presets / "Bass" / "Broken.preset").string() + ": line 1: expected `key = value`, found \"garbage\"\n",
  };
  for (const std::string& line : lines) EXPECT_NE(printed.find(line), std::string::npos) << line << "\nin\n" << printed;

  if (saved) {
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  fs::remove_all(home);
}

}  // namespace
