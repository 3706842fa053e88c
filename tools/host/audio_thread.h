#pragma once
// The host's audio thread: one long-lived worker that runs the jobs the main thread hands
// it, one at a time, and is marked for the allocation counter. Plug-in calls that CLAP
// reserves for the audio thread are made only from here.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane::host {

/// A worker thread that runs one job at a time on behalf of the main thread.
class AudioThread {
 public:
  AudioThread();
  ~AudioThread();
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  /// Runs `job` on the audio thread and waits until it has finished.
  void run(const std::function<void()>& job);
  /// Hands `job` to the audio thread and returns at once; `job` must outlive the wait()
  /// that follows, and nothing else may be started before it.
  void start(const std::function<void()>& job);
  /// Waits until the job given to start has finished.
  void wait();
  /// The worker's id, for thread checks.
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void()>* job_ = nullptr;
  bool done_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace orvane::host
