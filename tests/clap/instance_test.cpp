// Instance life cycle, the extension list and the small extensions, through the real module;
// table validation through a product with a broken table.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "clap/descriptor.h"
#include "clap/instance.h"
#include "plugin_fixture.h"

namespace ostrel_test {
namespace instance_test {

using orvane::host::Host;

// Drives the plug-in through its C function table the way a host would, checking which calls each
// life-cycle stage accepts and which it refuses. The fixture tests start from an instance that is
// initialised but not active. The call-order test creates its plug-in from the factory so that it
// can stop short of init, and the table test wraps a product defined here to make init fail.
// Refusals show up in return values and in the host's log, which logged searches for an exact
// line, so a changed message text breaks these tests.
bool logged(const Host& host, std::string_view text) {
  for (const auto& line : host.log_lines()) {
    if (line.text == text) return true;
  }
  return false;
}

TEST_F(PluginTest, ActivateTwiceFailsAndKeepsTheFirstActivation) {
  ASSERT_TRUE(plugin()->activate(plugin(), 48000, 1, 512));
  // The rate differs from the first call, so accepting it would switch a running instance from
  // 48000 to 44100 without a deactivation in between.
  EXPECT_FALSE(plugin()->activate(plugin(), 44100, 1, 512));
  EXPECT_TRUE(logged(host, "activated twice"));
  // One deactivate is enough after two activate calls, because the refused one took nothing that
  // must be given back.
  plugin()->deactivate(plugin());
  // Deactivation returns the link, so the instance activates again.
  EXPECT_TRUE(plugin()->activate(plugin(), 96000, 1, 512));
  plugin()->deactivate(plugin());
}

TEST_F(PluginTest, ExtensionsAreExactlyTheDeclaredOnes) {
  for (const char* id : {"clap.params", "clap.audio-ports", "clap.note-ports", "clap.latency", "clap.preset-load/2",
                         "clap.preset-load.draft/2", "clap.remote-controls/2", "clap.remote-controls.draft/2",
                         "clap.state-context/2", "clap.param-indication/4", "clap.param-indication.draft/4"}) {
    EXPECT_NE(plugin()->get_extension(plugin(), id), nullptr) << id;
  }
  for (const char* id : {"clap.log", "clap.render", "clap.tail", "clap.preset-load/", "clap.params.", "clap.param",
                         "", "clap.thread-check", "clap.state-context/1", "clap.remote-controls"}) {
    EXPECT_EQ(plugin()->get_extension(plugin(), id), nullptr) << id;
  }
  EXPECT_EQ(plugin()->get_extension(plugin(), nullptr), nullptr);
}

TEST_F(PluginTest, OneStereoMainPortEachWayNoNotesNoLatency) {
  const auto* ports = instance->extension<abi::clap_plugin_audio_ports>(abi::CLAP_EXT_AUDIO_PORTS);
  for (bool is_input : {true, false}) {
    SCOPED_TRACE(is_input ? "input" : "output");
    // ASSERT rather than EXPECT: the checks below read port 0, which has to exist first.
    ASSERT_EQ(ports->count(plugin(), is_input), 1u);
    abi::clap_audio_port_info info{};
    ASSERT_TRUE(ports->get(plugin(), 0, is_input, &info));
    EXPECT_EQ(info.id, 0u);
    EXPECT_STREQ(info.name, "main");
    EXPECT_EQ(info.flags, abi::CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_STREQ(info.port_type, "stereo");
    // The pair names the port of the opposite direction that may share buffers. Both main ports
    // have id 0, so each points at the other.
    EXPECT_EQ(info.in_place_pair, 0u);
    // Index 1 is the first one past the single port.
    EXPECT_FALSE(ports->get(plugin(), 1, is_input, &info));
  }
  const auto* notes = instance->extension<abi::clap_plugin_note_ports>(abi::CLAP_EXT_NOTE_PORTS);
  EXPECT_EQ(notes->count(plugin(), true) + notes->count(plugin(), false), 0u);
  EXPECT_EQ(instance->extension<abi::clap_plugin_latency>(abi::CLAP_EXT_LATENCY)->get(plugin()), 0u);
}

TEST_F(PluginTest, AudioCallsOutsideActivationAreRefused) {
  // The instance is initialised but not active, so the zeroed block has to be refused on that
  // ground, before its null buffers matter.
  abi::clap_process process{};
  EXPECT_EQ(plugin()->process(plugin(), &process), abi::CLAP_PROCESS_ERROR);
  EXPECT_FALSE(plugin()->start_processing(plugin()));
  plugin()->reset(plugin());  // harmless
  plugin()->deactivate(plugin());
  // The fixture already ran init on this instance.
  EXPECT_FALSE(plugin()->init(plugin())) << "init twice";
}

TEST(PluginCallOrder, CallsBeforeInitAreRefused) {
  // The fixture is not used here because it hands out an instance that has been through init.
  auto file = orvane::host::PluginFile::open(OSTREL_CLAP_PATH);
  ASSERT_TRUE(file);
  Host host;
  const auto& f = file->factory();
  const abi::clap_plugin* plugin = f.create_plugin(&f, host.clap(), "labs.quenby.ostrel");
  ASSERT_NE(plugin, nullptr);
  EXPECT_FALSE(plugin->activate(plugin, 48000, 1, 512));
  EXPECT_TRUE(logged(host, "clap_plugin.activate called before init"));
  // The extension table can be fetched before init; it is the calls made through it that are
  // refused.
  const auto* params = static_cast<const abi::clap_plugin_params*>(plugin->get_extension(plugin, abi::CLAP_EXT_PARAMS));
  double value = 0;
  // Id 1 exists in the table, so the refusal comes from the skipped init and not from an unknown
  // id.
  EXPECT_FALSE(params->get_value(plugin, 1, &value));
  // Nothing owns the raw pointer. It has to be destroyed while the host and the module it came
  // from are still in scope.
  plugin->destroy(plugin);
}

// A product whose table is broken in one of the two ways the shell checks.
class BrokenProduct final : public orvane::shell::OrvanePlugin {
 public:
  explicit BrokenProduct(std::span<const orvane::model::ParamSpec> table) : ui_{"Test", "Broken", "1.0", table, nullptr, nullptr} {}
  std::string_view id() const override { return "test.broken"; }
  std::span<const std::string_view> features() const override { return {}; }
  const orvane::shell::PluginUi& ui() const override { return ui_; }
  std::unique_ptr<orvane::bridge::Engine> make_engine(float) const override { return nullptr; }

 private:
  orvane::shell::PluginUi ui_;
};

// The detail is the complete stderr text, newline included, because it is compared as a whole.
struct TableCase {
  const char* name;
  std::array<orvane::model::ParamSpec, 4> table;
  const char* detail;
};

TEST(ParamTableCheck, BrokenTablesFailInitWithTheirDetailOnStderr) {
  using orvane::model::ParamSpec;
  // In the first table the two 7s sit at positions 0 and 2 with a 3 between them, so comparing
  // neighbours alone would miss the clash. In the second, X leaves its id unset at position 3, and
  // the message counts from zero.
  const TableCase cases[] = {
      {"shared id",
       {ParamSpec{.name = "A", .id = 7}, ParamSpec{.name = "C", .id = 3}, ParamSpec{.name = "B", .id = 7},
        ParamSpec{.name = "D", .id = 9}},
       "test.broken: params \"A\" and \"B\" share id 7. Param ids must be unique\n"},
      {"missing id",
       {ParamSpec{.name = "A", .id = 1}, ParamSpec{.name = "B", .id = 2}, ParamSpec{.name = "C", .id = 3},
        ParamSpec{.name = "X"}},
       "test.broken: param 3 (\"X\") has no id. Give every ParamSpec a stable `.id(n)`; hosts save automation and "
       "projects against it\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrokenProduct product(c.table);
    orvane::clap::Descriptor desc(product);
    Host host;
    const abi::clap_plugin* plugin = orvane::clap::Clap::create(product, desc.get(), host.clap());
    // Capturing starts right before init, so the exact compare sees nothing printed while the
    // product or descriptor was built.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(plugin->init(plugin));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.detail);
    EXPECT_TRUE(logged(host, "invalid parameter table (details on stderr)"));
    // A failed init still leaves an object to destroy, and it goes before the product, descriptor
    // and host it was created with.
    plugin->destroy(plugin);
  }
}

}  // namespace instance_test
}  // namespace ostrel_test
