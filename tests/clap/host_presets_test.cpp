// What a host's preset browser sees of Ostrel: its indexer's view of the user preset
// directory and the factory list, loading by file and by key, failures through the host's
// on_error, and the host told what the editor loaded.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "clap/abi/ext/preset_load.h"
#include "clap/abi/preset_discovery.h"
#include "clap/entry.h"
#include "host/preset_index.h"
#include "in_process_fixture.h"
#include "ostrel/params.h"
#include "plugin_fixture.h"

namespace ostrel_test {
namespace host_presets_test {

namespace fs = std::filesystem;
using orvane::host::IndexedPreset;
using orvane::host::ProviderIndex;

// Bit Depth, host id 4, is what every preset here sets.
const float DEFAULT_BITS = ostrel::PARAMS[ostrel::index(ostrel::Param::BitDepth)].default_value;

std::string preset_text(const std::string& name, const std::string& bits, const std::string& extra = "") {
  return "# orvane preset\nformat = 1\nproduct = Ostrel\nversion = 0.3.1\nname = " + name + "\n" + extra + "p4 = " +
         bits + "\n";
}

// Built-in presets for a variant of Ostrel, whatever list the product itself passes.
const orvane::model::FactoryPreset FACTORY[] = {
    {"Bass", "Low Crush", "# orvane preset\nformat = 1\nproduct = Ostrel\nversion = 0.3.1\nname = Low Crush\n"
                          "comment = Heavy and dark\np4 = 4\n"},
    {"Lead", "Bright", "# orvane preset\nformat = 1\nproduct = Ostrel\nversion = 0.3.1\nname = Bright\np4 = 12\n"},
    {"Lead", "Broken", "nonsense\n"},
};

class WithFactory final : public orvane::shell::OrvanePlugin {
 public:
  std::string_view id() const override { return ostrel::product().id(); }
  std::span<const std::string_view> features() const override { return ostrel::product().features(); }
  const orvane::shell::PluginUi& ui() const override { return ostrel::product().ui(); }
  std::unique_ptr<orvane::bridge::Engine> make_engine(float rate) const override {
    return ostrel::product().make_engine(rate);
  }
  std::span<const orvane::model::FactoryPreset> factory_presets() const override { return FACTORY; }
};

const WithFactory& with_factory() {
  static const WithFactory product;
  return product;
}

// XDG_DATA_HOME pointed at a fresh directory for one test, and put back afterwards.
class DataHome {
 public:
  DataHome() : root_(fs::temp_directory_path() / ("ostrel-discovery-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(presets());
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
  }
  ~DataHome() {
    if (saved_) {
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(root_);
  }
  fs::path presets() const { return root_ / "Ostrel" / "presets"; }
  /// Writes a preset file under the preset directory; its path.
  std::string write(const std::string& relative, const std::string& text) const {
    const fs::path path = presets() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

 private:
  fs::path root_;
  std::optional<std::string> saved_;
};

uint64_t mtime_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return static_cast<uint64_t>(info.st_mtime);
}

const IndexedPreset* find(const ProviderIndex& index, const std::string& name) {
  for (const auto& preset : index.presets) {
    if (preset.name == name) return &preset;
  }
  return nullptr;
}

// The user directory of a real module, with folders, a broken file and a foreign one.
class DiscoveryTest : public PluginTest {
 protected:
  void SetUp() override {
    warm = home.write("Warm.preset", preset_text("Warm", "6", "comment = Soft and round\n"));
    deep = home.write("Bass/Deep.preset", preset_text("Deep", "3"));
    broken = home.write("Bass/Broken.preset", "garbage\n");
    home.write("notes.txt", "not a preset at all\n");
    PluginTest::SetUp();
  }
  const abi::clap_plugin_preset_load& preset_load() {
    return *instance->extension<abi::clap_plugin_preset_load>(abi::CLAP_EXT_PRESET_LOAD);
  }
  double value(abi::clap_id id) {
    double x = 0;
    EXPECT_TRUE(params().get_value(plugin(), id, &x));
    return x;
  }

  DataHome home;
  std::string warm, deep, broken;
};

TEST_F(DiscoveryTest, TheIndexerListsUserPresetsWithTheirMetadata) {
  const auto providers = orvane::host::index_presets(*file);
  ASSERT_TRUE(providers) << providers.error();
  ASSERT_EQ(providers->size(), 1u);
  const ProviderIndex& index = providers->front();
  EXPECT_EQ(index.id, "labs.quenby.ostrel.presets");
  EXPECT_EQ(index.extensions, std::vector<std::string>{"preset"});
  ASSERT_FALSE(index.locations.empty());
  const auto& user = index.locations.front();
  EXPECT_EQ(user.kind, abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE);
  EXPECT_EQ(user.flags, abi::CLAP_PRESET_DISCOVERY_IS_USER_CONTENT);
  EXPECT_EQ(fs::path(user.location), home.presets());

  struct Row {
    std::string name, file, description;
    std::vector<std::string> collection;
  };
  const Row rows[] = {
      {"Warm", warm, "Soft and round", {}},
      {"Deep", deep, "", {"Bass"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const IndexedPreset* preset = find(index, row.name);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->kind, abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE);
    EXPECT_EQ(preset->location, row.file);
    EXPECT_EQ(preset->key, "");
    EXPECT_EQ(preset->plugin_ids, std::vector<std::string>{"labs.quenby.ostrel"});
    EXPECT_EQ(preset->description, row.description);
    EXPECT_EQ(preset->features, row.collection);
    EXPECT_EQ(preset->modified, mtime_of(row.file));
  }
  EXPECT_EQ(find(index, "Broken"), nullptr);
  ASSERT_EQ(index.skipped.size(), 1u) << "the text file is no preset type and never read";
  EXPECT_EQ(index.skipped[0], broken + ": line 1: expected `key = value`, found \"garbage\"");
}

TEST_F(DiscoveryTest, LoadingAFileIsHeardAndReported) {
  ASSERT_TRUE(preset_load().from_location(plugin(), abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE, warm.c_str(), nullptr));
  EXPECT_EQ(value(4), 6.0);
  ASSERT_EQ(host.preset_reports.size(), 1u);
  const auto& loaded = host.preset_reports[0];
  EXPECT_FALSE(loaded.failed);
  EXPECT_EQ(loaded.kind, abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE);
  EXPECT_EQ(loaded.location, warm);
  EXPECT_EQ(loaded.key, "");
}

TEST_F(DiscoveryTest, FailedLoadsReachOnErrorAndChangeNothing) {
  const std::string missing = (home.presets() / "Gone.preset").string();
  struct Row {
    const char* what;
    uint32_t kind;
    std::optional<std::string> location;
    std::optional<std::string> key;
    std::string message;
  };
  const Row rows[] = {
      {"unreadable text", abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE, broken, {},
       "line 1: expected `key = value`, found \"garbage\""},
      {"unknown key", abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, {}, "Lead/None", "no factory preset Lead/None"},
      {"unknown kind", 7, warm, {}, "unknown preset location kind"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    host.preset_reports.clear();
    const char* location = row.location ? row.location->c_str() : nullptr;
    const char* key = row.key ? row.key->c_str() : nullptr;
    EXPECT_FALSE(preset_load().from_location(plugin(), row.kind, location, key));
    EXPECT_EQ(value(4), DEFAULT_BITS) << "the default bit depth stays";
    ASSERT_EQ(host.preset_reports.size(), 1u);
    const auto& report = host.preset_reports[0];
    EXPECT_TRUE(report.failed);
    EXPECT_EQ(report.kind, row.kind);
    EXPECT_EQ(report.location, row.location.value_or(""));
    EXPECT_EQ(report.key, row.key.value_or(""));
    EXPECT_EQ(report.message, row.message);
    EXPECT_EQ(host.log_lines().back().text, row.message);
  }
  // A file that is not there says so in the reader's words.
  host.preset_reports.clear();
  EXPECT_FALSE(
      preset_load().from_location(plugin(), abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE, missing.c_str(), nullptr));
  ASSERT_EQ(host.preset_reports.size(), 1u);
  EXPECT_FALSE(host.preset_reports[0].message.empty());
}

// A variant of Ostrel with a factory list, made in this process so the editor is in reach.
class FactoryPresetTest : public InProcessTest {
 protected:
  const orvane::shell::OrvanePlugin& product() const override { return with_factory(); }
  void SetUp() override {
    user = home.write("Bass/Deep.preset", preset_text("Deep", "3"));
    InProcessTest::SetUp();
  }
  bool load(uint32_t kind, const char* location, const char* key) {
    return ext<abi::clap_plugin_preset_load>(abi::CLAP_EXT_PRESET_LOAD).from_location(plugin, kind, location, key);
  }
  float bits() { return editor().model().value(ostrel::index(ostrel::Param::BitDepth)); }

  DataHome home;
  std::string user;
};

TEST_F(FactoryPresetTest, TheIndexerListsFactoryPresetsByKey) {
  orvane::clap::Entry entry(with_factory());
  ASSERT_TRUE(entry.init());
  const auto* factory =
      static_cast<const abi::clap_preset_discovery_factory*>(entry.get_factory(abi::CLAP_PRESET_DISCOVERY_FACTORY_ID));
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(entry.get_factory(abi::CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT), factory);
  const auto providers = orvane::host::index_presets(*factory);
  entry.deinit();
  ASSERT_EQ(providers.size(), 1u);
  const ProviderIndex& index = providers.front();
  ASSERT_EQ(index.locations.size(), 2u);
  EXPECT_EQ(index.locations[1].kind, abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
  EXPECT_EQ(index.locations[1].flags, abi::CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);

  struct Row {
    std::string name, key, description, category;
  };
  const Row rows[] = {
      {"Low Crush", "Bass/Low Crush", "Heavy and dark", "Bass"},
      {"Bright", "Lead/Bright", "", "Lead"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const IndexedPreset* preset = find(index, row.name);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->kind, abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
    EXPECT_EQ(preset->key, row.key);
    EXPECT_EQ(preset->location, "");
    EXPECT_EQ(preset->description, row.description);
    EXPECT_EQ(preset->features, std::vector<std::string>{row.category});
    EXPECT_EQ(preset->plugin_ids, std::vector<std::string>{"labs.quenby.ostrel"});
  }
  EXPECT_NE(find(index, "Deep"), nullptr) << "the user directory is listed beside the factory";
  ASSERT_EQ(index.skipped.size(), 1u);
  EXPECT_EQ(index.skipped[0], "Lead/Broken: line 1: expected `key = value`, found \"nonsense\"");
}

TEST_F(FactoryPresetTest, LoadingByKeyIsOneUndoStepAndUpdatesThePresetRecord) {
  ASSERT_TRUE(load(abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "Lead/Bright"));
  EXPECT_EQ(bits(), 12.0f);
  {
    auto& state = editor();
    EXPECT_EQ(state.preset().name(), "Bright");
    EXPECT_EQ(state.preset().place(), orvane::editor::PresetPlace(orvane::editor::FactoryPlace{"Lead"}));
    EXPECT_FALSE(state.preset().modified());
    ASSERT_TRUE(state.undo());
  }
  EXPECT_EQ(bits(), DEFAULT_BITS);
  ASSERT_EQ(host.preset_reports.size(), 1u);
  EXPECT_EQ(host.preset_reports[0].key, "Lead/Bright");
  on_timer();
  EXPECT_EQ(host.preset_reports.size(), 1u) << "a host load is reported once";
}

TEST_F(FactoryPresetTest, TheHostHearsOfPresetsTheEditorLoads) {
  // Stepping back from nothing reaches the user's file, the last of all; forward from there
  // wraps round to the factory list.
  struct Row {
    bool forward;
    uint32_t kind;
    std::string location, key;
  };
  const Row rows[] = {
      {false, abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE, fs::weakly_canonical(user).string(), ""},
      {true, abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "", "Bass/Low Crush"},
      {true, abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "", "Lead/Bright"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.location + row.key);
    host.preset_reports.clear();
    EXPECT_EQ(editor().step_preset(row.forward), std::nullopt);
    on_timer();
    ASSERT_EQ(host.preset_reports.size(), 1u);
    const auto& report = host.preset_reports[0];
    EXPECT_FALSE(report.failed);
    EXPECT_EQ(report.kind, row.kind);
    EXPECT_EQ(report.location.empty() ? "" : fs::weakly_canonical(report.location).string(), row.location);
    EXPECT_EQ(report.key, row.key);
  }
  on_timer();
  EXPECT_EQ(host.preset_reports.size(), 1u) << "each load is told once";

  // A random draw has no place a host could name; nothing is said.
  host.preset_reports.clear();
  editor().randomise_preset();
  on_timer();
  EXPECT_TRUE(host.preset_reports.empty());
}

}  // namespace host_presets_test
}  // namespace ostrel_test
