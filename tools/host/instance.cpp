/*
 * Takes one plug-in through its life: create, activate, process, deactivate, destroy. Processing
 * calls run as jobs on audio_, the rest on the caller's thread. run_serving keeps the caller free
 * to answer on_main_thread requests while a job runs.
 */
#include "host/instance.h"

#include <atomic>
#include <utility>

namespace orvane::host {

namespace abi = clap::abi;

std::expected<PluginInstance, std::string> PluginInstance::create(const PluginFile& file, Host& host,
                                                                  const char* plugin_id) {
  const auto& factory = file.factory();
  // A null id selects the file's first plug-in.
  if (plugin_id == nullptr) {
    if (factory.get_plugin_count(&factory) == 0) return std::unexpected(file.path() + " holds no plug-in");
    const auto* desc = factory.get_plugin_descriptor(&factory, 0);
    if (desc == nullptr || desc->id == nullptr) return std::unexpected(file.path() + ": plug-in 0 has no descriptor");
    plugin_id = desc->id;
  }
  const abi::clap_plugin* plugin = factory.create_plugin(&factory, host.clap(), plugin_id);
  if (plugin == nullptr) return std::unexpected(file.path() + ": create_plugin refused " + plugin_id);
  if (!plugin->init(plugin)) {
    // No PluginInstance owns the plug-in yet, so a failed init has to destroy it here.
    plugin->destroy(plugin);
    return std::unexpected(file.path() + ": the plug-in failed to initialise");
  }
  return PluginInstance(plugin, host);
}

// The source is left with a null plugin_ and inactive, so its destructor does nothing and the
// plug-in is destroyed once.
PluginInstance::PluginInstance(PluginInstance&& other) noexcept
    : plugin_(std::exchange(other.plugin_, nullptr)),
      host_(other.host_),
      audio_(std::move(other.audio_)),
      active_(std::exchange(other.active_, false)) {}

PluginInstance::~PluginInstance() {
  if (plugin_ == nullptr) return;
  if (active_) deactivate();
  plugin_->destroy(plugin_);
}

bool PluginInstance::activate(double sample_rate, uint32_t min_frames, uint32_t max_frames) {
  // A refused activation leaves active_ false, so the destructor goes straight to destroy.
  if (!plugin_->activate(plugin_, sample_rate, min_frames, max_frames)) return false;
  active_ = true;
  audio_->run([&] { plugin_->start_processing(plugin_); });
  return true;
}

void PluginInstance::deactivate() {
  // Undoes activate in reverse: processing stops on the audio side before the plug-in is
  // deactivated.
  audio_->run([&] { plugin_->stop_processing(plugin_); });
  plugin_->deactivate(plugin_);
  active_ = false;
}

abi::clap_process_status PluginInstance::process(const abi::clap_process& process) {
  abi::clap_process_status status = abi::CLAP_PROCESS_ERROR;
  // The job writes to a local by reference, which relies on run returning only after the job is
  // done.
  audio_->run([&] { status = plugin_->process(plugin_, &process); });
  return status;
}

void PluginInstance::run_serving(const std::function<void()>& job, const std::function<void()>& on_wake) {
  std::atomic<bool> finished{false};
  const std::function<void()> announced = [&] {
    job();
    finished.store(true, std::memory_order_release);
    host_->wake_main();
  };
  audio_->start(announced);
  // Reading the count before looking means a wake in between is never slept through.
  for (uint32_t seen = host_->main_wakes();; seen = host_->wait_main(seen)) {
    if (host_->take_callback_request()) plugin_->on_main_thread(plugin_);
    if (on_wake) on_wake();
    if (finished.load(std::memory_order_acquire)) break;
  }
  // finished is set before announced returns, so the job may still be inside wake_main; waiting
  // keeps the locals it refers to alive.
  audio_->wait();
}

void PluginInstance::reset() {
  audio_->run([&] { plugin_->reset(plugin_); });
}

}  // namespace orvane::host
