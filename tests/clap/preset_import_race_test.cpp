// Two instances of the real plug-in in two processes, as two hosts would run them, sharing
// one preset directory: a library dropped on both editors at the same moment lands whole
// from both, whatever order their steps take.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/input.h"
#include "editor/editor_state.h"
#include "in_process_fixture.h"
#include "support/finish_drop.h"
#include "support/run_together.h"

namespace ostrel_test {
namespace preset_import_race_test {

namespace fs = std::filesystem;

constexpr int ROUNDS = 100;
constexpr int COUNT = 30;

// A new instance of the plug-in in this (child) process imports the library at `path` by a
// drop on its editor; its editor's notice.
std::string drop_in_own_instance(const std::string& path) {
  orvane::clap::Descriptor desc{ostrel::product()};
  orvane::host::Host host;
  const abi::clap_plugin* plugin = orvane::clap::Clap::create(ostrel::product(), desc.get(), host.clap());
  if (plugin == nullptr || !plugin->init(plugin)) return "(no instance)";
  std::string notice;
  {
    auto editor = orvane::clap::Clap::from(plugin)->main()->editor.borrow_mut();
    orvane::editor::import_drop(*editor, orvane::core::DropPayload{orvane::core::DropPayload::Files{{path}}});
    if (!orvane::test_support::finish_drop(*editor)) return "(the drop never finished)";
    notice = editor->preset().notice().value_or("(no notice)");
  }
  plugin->destroy(plugin);
  return notice;
}

// No instance and no thread in the parent: each side forks from a process that holds no lock
// another thread could have taken, so a child never waits on one.
class PresetImportRace : public ::testing::Test {
 protected:
  TempDataHome data_home;
  const fs::path& home = data_home.home;
};

TEST_F(PresetImportRace, TwoEditorsImportingTheSameNamesAtOnceKeepEveryPreset) {
  const fs::path presets = home / "Ostrel" / "presets";
  std::vector<std::string> libraries;
  for (const char* side : {"a", "b"}) {
    std::string bank = "# orvane preset library\nlibrary = 1\nproduct = Ostrel\nversion = 0.3.1\n";
    for (int i = 0; i < COUNT; ++i) {
      bank += fmt::format("\n[P{}]\n# orvane preset\nformat = 1\nname = {} {}\nproduct = Ostrel\nversion = 0.3.1\n", i, side,
                          i);
    }
    libraries.push_back(data_home.file(fmt::format("{}.presetbank", side), bank));
  }
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(presets);
    fs::create_directories(presets);
    const std::vector<std::string> notices = orvane::test_support::run_together(
        {[&] { return drop_in_own_instance(libraries[0]); }, [&] { return drop_in_own_instance(libraries[1]); }});
    for (const std::string& notice : notices) {
      EXPECT_TRUE(notice.starts_with(fmt::format("Imported {} presets", COUNT))) << notice;
      EXPECT_EQ(notice.find("skipped"), std::string::npos) << notice;
    }
    // Every text of both sides is on disk, each once.
    std::multiset<std::string> names;
    for (const auto& entry : fs::directory_iterator(presets)) {
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        if (line.starts_with("name = ")) names.insert(line.substr(7));
      }
    }
    std::multiset<std::string> expected;
    for (const char* side : {"a", "b"}) {
      for (int i = 0; i < COUNT; ++i) expected.insert(fmt::format("{} {}", side, i));
    }
    ASSERT_EQ(names, expected);
  }
}

}  // namespace preset_import_race_test
}  // namespace ostrel_test
