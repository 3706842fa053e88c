#include "host/audio_thread.h"

#include "host/alloc_counter.h"

namespace orvane::host {

AudioThread::AudioThread() : thread_([this] { loop(); }) {}

AudioThread::~AudioThread() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AudioThread::run(const std::function<void()>& job) {
  start(job);
  wait();
}

void AudioThread::start(const std::function<void()>& job) {
  std::lock_guard lock(mutex_);
  job_ = &job;
  done_ = false;
  wake_.notify_all();
}

void AudioThread::wait() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return done_; });
}

void AudioThread::loop() {
  AudioThreadMark mark;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || job_ != nullptr; });
    if (job_ == nullptr) return;
    const auto* job = job_;
    // The lock is released while the job runs, so only the plug-in's own work is measured
    // on this thread between the hand-over points.
    lock.unlock();
    (*job)();
    lock.lock();
    job_ = nullptr;
    done_ = true;
    wake_.notify_all();
  }
}

}  // namespace orvane::host
