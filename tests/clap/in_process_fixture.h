#pragma once
// An Ostrel instance created in this process (not through dlopen), so tests can reach its
// editor state the way the editor window would, while the test host drives the audio side.

#include <gtest/gtest.h>

#include <optional>

#include "clap/abi/abi.h"
#include "clap/descriptor.h"
#include "clap/instance.h"
#include "host/audio_thread.h"
#include "host/host.h"
#include "ostrel/plugin.h"

namespace ostrel_test {

namespace abi = orvane::clap::abi;

class InProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin = orvane::clap::Clap::create(ostrel::product(), desc.get(), host.clap());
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

}  // namespace ostrel_test
