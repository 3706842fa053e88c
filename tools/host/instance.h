#pragma once
// One plug-in instance as orvane-host drives it: main-thread calls from the caller's
// thread, audio-thread calls (process, reset, start/stop, active flush) on the host's
// audio thread, in the order CLAP requires.

#include <expected>
#include <string>

#include "clap/abi/plugin.h"
#include "host/audio_thread.h"
#include "host/host.h"
#include "host/plugin_file.h"

namespace orvane::host {

/// A created and initialised plug-in, destroyed with this object.
class PluginInstance {
 public:
  /// Creates the factory's first plug-in (or `plugin_id`) on `host` and initialises it.
  static std::expected<PluginInstance, std::string> create(const PluginFile& file, Host& host,
                                                           const char* plugin_id = nullptr);
  PluginInstance(PluginInstance&& other) noexcept;
  PluginInstance& operator=(PluginInstance&&) = delete;
  ~PluginInstance();

  const clap::abi::clap_plugin* plugin() const { return plugin_; }
  /// The plug-in's extension table for `id`, or null.
  template <class T>
  const T* extension(const char* id) const {
    return static_cast<const T*>(plugin_->get_extension(plugin_, id));
  }

  /// activate on the main thread, then start_processing on the audio thread.
  bool activate(double sample_rate, uint32_t min_frames = 1, uint32_t max_frames = 16384);
  /// stop_processing on the audio thread, then deactivate.
  void deactivate();
  bool active() const { return active_; }

  /// process on the audio thread.
  clap::abi::clap_process_status process(const clap::abi::clap_process& process);
  /// reset on the audio thread.
  void reset();
  /// Runs any audio-thread work, for calls the wrapper does not name.
  void on_audio(const std::function<void()>& job) { audio_->run(job); }
  /// Hands `job` to the audio thread and returns at once, for work that runs until told to
  /// stop (a live stream); `job` must outlive the end_audio_job that follows.
  void begin_audio_job(const std::function<void()>& job) { audio_->start(job); }
  /// Waits until the job given to begin_audio_job has returned.
  void end_audio_job() { audio_->wait(); }
  /// Runs `job` on the audio thread in one hand-over, however long it takes, while this
  /// thread (the main thread) makes the on_main_thread calls the plug-in asks for and calls
  /// `on_wake` whenever Host::wake_main wakes it; returns once the job has finished.
  void run_serving(const std::function<void()>& job, const std::function<void()>& on_wake = {});

 private:
  PluginInstance(const clap::abi::clap_plugin* plugin, Host& host)
      : plugin_(plugin), host_(&host), audio_(std::make_unique<AudioThread>()) {}

  const clap::abi::clap_plugin* plugin_ = nullptr;
  Host* host_ = nullptr;
  std::unique_ptr<AudioThread> audio_;
  bool active_ = false;
};

}  // namespace orvane::host
