#include "bridge/side.h"

#include "base/fatal.h"
#include "bridge/native.h"

namespace orvane::bridge {

namespace {

void check_index(size_t i, size_t len) noexcept {
  if (i >= len) {
    base::fatal("parameter index out of range for the engine bridge: use a table index");
  }
}

}  // namespace

EngineEnd::EngineEnd(std::shared_ptr<native::Shared> shared, RingConsumer<EngineMessage> consumer,
                     TelemetryTap tap, std::span<const float> defaults)
    : shared_(std::move(shared)),
      consumer_(std::move(consumer)),
      local_(defaults.begin(), defaults.end()),
      tap_(std::move(tap)) {}

float EngineEnd::seed(size_t i) const noexcept {
  check_index(i, local_.size());
  // Acquire pairs with the release in UiLink::load, so a set flag means the loaded
  // values are visible.
  if (shared_->load_all.load(std::memory_order_acquire) != 0) {
    return bits_float(shared_->ui_values.load(i));
  }
  return local_[i];
}

void EngineEnd::publish_host(size_t i, float value) noexcept {
  check_index(i, local_.size());
  local_[i] = value;
  shared_->host_values.store(i, float_bits(value));
  // Release: the editor takes the word with acquire and then reads the value above.
  shared_->host_dirty[i / 64].fetch_or(uint64_t{1} << (i % 64), std::memory_order_release);
}

// A flag is looked at before it is taken: the exchange is a locked instruction, and on
// nearly every block there is nothing to take.
bool EngineEnd::take_load_all() noexcept {
  return shared_->load_all.load(std::memory_order_relaxed) != 0 &&
         shared_->load_all.exchange(0, std::memory_order_acquire) != 0;
}

void EngineEnd::discard_before_load() noexcept {
  // The flag was taken with acquire, so every message up to this load's mark is visible.
  // A later load may already have moved the mark on before its own pushes show: the pop
  // then finds the ring empty early, and that load's flag, still set, finishes the job.
  const uint64_t mark = shared_->load_mark.load(std::memory_order_relaxed);
  while (consumer_.taken() < mark && consumer_.pop()) {
  }
}

bool EngineEnd::take_resync() noexcept {
  return shared_->resync.load(std::memory_order_relaxed) != 0 &&
         shared_->resync.exchange(0, std::memory_order_acquire) != 0;
}

float EngineEnd::ui_value(size_t i) const noexcept {
  return bits_float(shared_->ui_values.load(i));
}

float EngineEnd::local(size_t i) const noexcept {
  check_index(i, local_.size());
  return local_[i];
}

void EngineEnd::set_local(size_t i, float value) noexcept {
  check_index(i, local_.size());
  local_[i] = value;
}

}  // namespace orvane::bridge
