#pragma once
// The built module loaded the way a host loads it, activated at 48 kHz for blocks of up to
// `max_frames` and processing, for the benchmarks that time its process on this thread.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "clap/abi/abi.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/plugin_file.h"

namespace bench_support {

/// A processing instance of the built plug-in; stopped and deactivated when it goes.
class ProcessingPlugin {
 public:
  /// Opens the module; on failure the benchmark is skipped with the reason and `ok` is false.
  ProcessingPlugin(benchmark::State& state, uint32_t max_frames) : file_(orvane::host::PluginFile::open(OSTREL_CLAP_PATH)) {
    if (!file_) {
      state.SkipWithError(file_.error().c_str());
      return;
    }
    auto created = orvane::host::PluginInstance::create(*file_, host_);
    if (!created) {
      state.SkipWithError(created.error().c_str());
      return;
    }
    instance_.emplace(std::move(*created));
    plugin_ = instance_->plugin();
    plugin_->activate(plugin_, 48000.0, 1, max_frames);
    plugin_->start_processing(plugin_);
  }
  ProcessingPlugin(const ProcessingPlugin&) = delete;
  ProcessingPlugin& operator=(const ProcessingPlugin&) = delete;
  ~ProcessingPlugin() {
    if (plugin_ == nullptr) return;
    plugin_->stop_processing(plugin_);
    plugin_->deactivate(plugin_);
  }

  bool ok() const { return plugin_ != nullptr; }
  const orvane::clap::abi::clap_plugin* plugin() const { return plugin_; }

 private:
  std::expected<orvane::host::PluginFile, std::string> file_;
  orvane::host::Host host_;
  std::optional<orvane::host::PluginInstance> instance_;
  const orvane::clap::abi::clap_plugin* plugin_ = nullptr;
};

}  // namespace bench_support
