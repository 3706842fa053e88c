// The module's entry point and factory as hosts and validators probe them.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "clap/abi/abi.h"
#include "host/host.h"

namespace {

namespace abi = orvane::clap::abi;

// The raw entry of the built module, without the host library's init.
class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = dlopen(OSTREL_CLAP_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    entry = static_cast<const abi::clap_plugin_entry*>(dlsym(handle, "clap_entry"));
    ASSERT_NE(entry, nullptr);
  }
  void TearDown() override {
    // Leave the holder as found: not initialised.
    for (int i = 0; i < 4; ++i) entry->deinit();
    dlclose(handle);
  }
  const abi::clap_plugin_factory* factory() const {
    return static_cast<const abi::clap_plugin_factory*>(entry->get_factory(abi::CLAP_PLUGIN_FACTORY_ID));
  }

  void* handle = nullptr;
  const abi::clap_plugin_entry* entry = nullptr;
};

TEST_F(EntryTest, EntryCarriesTheHeadersVersion) {
  EXPECT_EQ(entry->clap_version.major, 1u);
  EXPECT_EQ(entry->clap_version.minor, 2u);
  // 1.2.10 is the newest release whose layouts the declarations follow; hosts read it to
  // decide which of their own features the plug-in may understand.
  EXPECT_EQ(entry->clap_version.revision, 10u);
}

TEST_F(EntryTest, FactoryOnlyForItsExactId) {
  // Asked before any init, the factory is still there.
  EXPECT_NE(factory(), nullptr);
  for (const char* id : {"clap.plugin-factor", "clap.plugin-factoryx", "", "clap.preset-discovery-factory/",
                         "clap.preset-discovery-factory/22", "clap.plugin-invalidation-factory/1"}) {
    EXPECT_EQ(entry->get_factory(id), nullptr) << id;
  }
  // Hosts' preset browsers find the presets through a second factory, under either id.
  const void* discovery = entry->get_factory("clap.preset-discovery-factory/2");
  EXPECT_NE(discovery, nullptr);
  EXPECT_NE(discovery, factory());
  EXPECT_EQ(entry->get_factory("clap.preset-discovery-factory/draft-2"), discovery);
  EXPECT_EQ(entry->get_factory(nullptr), nullptr);
}

TEST_F(EntryTest, InitIsReferenceCounted) {
  ASSERT_TRUE(entry->init("/nowhere"));
  ASSERT_TRUE(entry->init("/nowhere"));
  const auto* f = factory();
  entry->deinit();
  EXPECT_NE(f->get_plugin_descriptor(f, 0), nullptr) << "one init is still open";
  entry->deinit();
  EXPECT_EQ(f->get_plugin_descriptor(f, 0), nullptr) << "the last deinit drops the descriptor";
  entry->deinit();  // a third does nothing
  EXPECT_EQ(f->get_plugin_descriptor(f, 0), nullptr);
  ASSERT_TRUE(entry->init("/nowhere"));
  EXPECT_NE(f->get_plugin_descriptor(f, 0), nullptr);
}

TEST_F(EntryTest, Descriptor) {
  ASSERT_TRUE(entry->init(OSTREL_CLAP_PATH));
  const auto* f = factory();
  EXPECT_EQ(f->get_plugin_count(f), 1u);
  EXPECT_EQ(f->get_plugin_descriptor(f, 1), nullptr);
  const abi::clap_plugin_descriptor* d = f->get_plugin_descriptor(f, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->id, "labs.quenby.ostrel");
  EXPECT_STREQ(d->name, "Ostrel");
  EXPECT_STREQ(d->vendor, "Quenby Labs");
  EXPECT_STREQ(d->version, "0.3.1");
  for (const char* empty : {d->url, d->manual_url, d->support_url, d->description}) EXPECT_STREQ(empty, "");
  ASSERT_NE(d->features, nullptr);
  EXPECT_STREQ(d->features[0], "audio-effect");
  EXPECT_STREQ(d->features[1], "distortion");
  EXPECT_STREQ(d->features[2], "stereo");
  EXPECT_EQ(d->features[3], nullptr);
}

TEST_F(EntryTest, CreatePluginOnlyForItsExactId) {
  ASSERT_TRUE(entry->init(OSTREL_CLAP_PATH));
  const auto* f = factory();
  orvane::host::Host host;
  for (const char* id : {"labs.quenby.ostrelx", "labs.quenby.ostre", "", "LABS.QUENBY.OSTREL"}) {
    EXPECT_EQ(f->create_plugin(f, host.clap(), id), nullptr) << id;
  }
  EXPECT_EQ(f->create_plugin(f, nullptr, "labs.quenby.ostrel"), nullptr);
  const abi::clap_plugin* plugin = f->create_plugin(f, host.clap(), "labs.quenby.ostrel");
  ASSERT_NE(plugin, nullptr);
  EXPECT_STREQ(plugin->desc->id, "labs.quenby.ostrel");
  plugin->destroy(plugin);  // destroying without init is allowed
}

}  // namespace
