#pragma once
// Counts heap allocations and frees made on threads marked as audio threads, so tests can
// prove that a plug-in's realtime path never touches the allocator. Every allocation in
// the process goes through here (malloc is interposed by this executable, or the
// sanitizer's allocator hooks report it), including those made inside a dlopen'ed plug-in.

#include <cstdint>

namespace orvane::host {

/// Allocations (malloc, calloc, realloc, aligned forms, operator new) on audio threads so far.
uint64_t audio_allocations() noexcept;
/// Frees on audio threads so far.
uint64_t audio_frees() noexcept;

/// Marks the current thread as an audio thread for as long as it lives.
class AudioThreadMark {
 public:
  AudioThreadMark() noexcept;
  ~AudioThreadMark();
  AudioThreadMark(const AudioThreadMark&) = delete;
  AudioThreadMark& operator=(const AudioThreadMark&) = delete;
};

/// True on a thread that carries an AudioThreadMark.
bool on_audio_thread() noexcept;

}  // namespace orvane::host
