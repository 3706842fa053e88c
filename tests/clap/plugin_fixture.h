#pragma once
// Loads the built Ostrel.clap through its entry, as a host does, for tests of the shell.

#include <gtest/gtest.h>

#include <optional>

#include "clap/abi/abi.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/plugin_file.h"

namespace ostrel_test {

namespace abi = orvane::clap::abi;

/// A loaded module, a host and one initialised instance.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = orvane::host::PluginFile::open(OSTREL_CLAP_PATH);
    ASSERT_TRUE(opened) << opened.error();
    file.emplace(std::move(*opened));
    auto created = orvane::host::PluginInstance::create(*file, host);
    ASSERT_TRUE(created) << created.error();
    instance.emplace(std::move(*created));
  }
  void TearDown() override {
    instance.reset();
    file.reset();
  }

  const abi::clap_plugin* plugin() const { return instance->plugin(); }
  const abi::clap_plugin_params& params() const {
    return *instance->extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  }

  orvane::host::Host host;
  std::optional<orvane::host::PluginFile> file;
  std::optional<orvane::host::PluginInstance> instance;
};

}  // namespace ostrel_test
