#pragma once
// An Ostrel instance created in this process (not through dlopen), so tests can reach its
// editor state the way the editor window would, while the test host drives the audio side.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "clap/abi/abi.h"
#include "clap/descriptor.h"
#include "clap/instance.h"
#include "host/audio_thread.h"
#include "host/events.h"
#include "host/host.h"
#include "ostrel/plugin.h"

namespace ostrel_test {

namespace abi = orvane::clap::abi;

/// A parameter or gesture event the plug-in sent to the host.
struct OutEvent {
  uint16_t type;
  uint32_t id;
  /// The value of a parameter-value event; 0 for gestures.
  double value;
};

/// The parameter and gesture events in `list`, in order.
inline std::vector<OutEvent> out_events(const orvane::host::EventList& list) {
  std::vector<OutEvent> events;
  for (uint32_t i = 0; i < list.size(); ++i) {
    const auto* e = list.get(i);
    if (e->type == abi::CLAP_EVENT_PARAM_VALUE) {
      const auto* v = reinterpret_cast<const abi::clap_event_param_value*>(e);
      events.push_back({e->type, v->param_id, v->value});
    } else {
      events.push_back({e->type, reinterpret_cast<const abi::clap_event_param_gesture*>(e)->param_id, 0.0});
    }
  }
  return events;
}

class InProcessTest : public ::testing::Test {
 protected:
  /// The product the instance is made of; a fixture may hand the shell a variant of Ostrel.
  virtual const orvane::shell::OrvanePlugin& product() const { return ostrel::product(); }

  void SetUp() override {
    plugin = orvane::clap::Clap::create(product(), desc.get(), host.clap());
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->init(plugin));
  }
  void TearDown() override {
    if (active) deactivate();
    plugin->destroy(plugin);
  }

  orvane::clap::MainThread& main() { return *orvane::clap::Clap::from(plugin)->main(); }
  orvane::editor::EditorState& editor() { return *main().editor.borrow_mut(); }
  template <class T>
  const T& ext(const char* id) {
    return *static_cast<const T*>(plugin->get_extension(plugin, id));
  }

  void activate(double rate = 48000.0) {
    ASSERT_TRUE(plugin->activate(plugin, rate, 1, 4096));
    active = true;
  }
  void deactivate() {
    audio.run([&] { plugin->stop_processing(plugin); });
    plugin->deactivate(plugin);
    active = false;
  }
  void start_processing() {
    audio.run([&] { ASSERT_TRUE(plugin->start_processing(plugin)); });
  }
  void on_timer() { ext<abi::clap_plugin_timer_support>(abi::CLAP_EXT_TIMER_SUPPORT).on_timer(plugin, 1); }

  /// One editor gesture on parameter `index`: begin, value, end, as a knob drag makes.
  void editor_gesture(uint32_t index, float value) {
    auto& state = editor();
    auto edit = state.model().edit(orvane::model::EditOrigin::Editor);
    edit.begin(index);
    edit.set(index, value);
    edit.end(index);
    state.flush_engine();
  }

  orvane::clap::Descriptor desc{ostrel::product()};
  orvane::host::Host host;
  orvane::host::AudioThread audio;
  const abi::clap_plugin* plugin = nullptr;
  bool active = false;
};

/// A temporary XDG_DATA_HOME of the test's own, so the instances it makes keep their preset
/// directory there; the old value comes back at the end.
class TempDataHome {
 public:
  TempDataHome() : home(std::filesystem::temp_directory_path() / ("ostrel-home-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const char* old = std::getenv("XDG_DATA_HOME");
    saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
  ~TempDataHome() {
    if (saved) {
      setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(home);
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

  /// Writes `text` into the file `name` in the temporary home; returns its path.
  std::string file(const std::string& name, const std::string& text) const {
    std::ofstream(home / name, std::ios::binary) << text;
    return (home / name).string();
  }

  const std::filesystem::path home;

 private:
  std::optional<std::string> saved;
};

/// An instance whose preset directory lies in a temporary XDG_DATA_HOME of its own.
class InProcessHomeTest : public InProcessTest {
 protected:
  std::string file(const std::string& name, const std::string& text) const { return data_home.file(name, text); }

  // Made before SetUp creates the instance that reads XDG_DATA_HOME, and gone after it.
  TempDataHome data_home;
  const std::filesystem::path& home = data_home.home;
};

}  // namespace ostrel_test
