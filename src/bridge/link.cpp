#include "bridge/link.h"

#include <algorithm>
#include <bit>

#include "base/fatal.h"
#include "bridge/native.h"

namespace orvane::bridge {

UiLink::UiLink(std::shared_ptr<native::Shared> shared, RingProducer<EngineMessage> producer,
               TelemetryReader reader) noexcept
    : reader_(std::move(reader)), shared_(std::move(shared)), producer_(std::move(producer)) {}

void UiLink::send(const EngineMessage& message) noexcept {
  if (message.kind == MessageKind::Value) {
    // Relaxed is enough: the push below releases this store to whoever pops the message.
    shared_->ui_values.store(message.index, message.value_bits);
  }
  if (!producer_.push(message)) {
    shared_->dropped.fetch_add(1, std::memory_order_relaxed);
    // Release: a consumer that takes the flag also sees the count and every value stored
    // before the drop, so re-sending all values cannot miss the lost one.
    shared_->resync.store(1, std::memory_order_release);
  }
}

void UiLink::poll_host(void* context, HostValueCallback callback) noexcept {
  native::Shared& s = *shared_;
  for (size_t w = 0; w < s.host_dirty_len; ++w) {
    // Acquire pairs with the release OR in publish_host: the values behind every bit
    // taken here are at least as new as the publication that set it.
    uint64_t bits = s.host_dirty[w].exchange(0, std::memory_order_acquire);
    while (bits != 0) {
      const size_t index = w * 64 + static_cast<size_t>(std::countr_zero(bits));
      if (index >= s.len()) {
        base::fatal("host dirty bit beyond the parameter count: publish only indices below it");
      }
      callback(context, static_cast<uint32_t>(index), bits_float(s.host_values.load(index)));
      bits &= bits - 1;
    }
  }
}

void UiLink::load(std::span<const float> values) noexcept {
  native::Shared& s = *shared_;
  const size_t count = std::min(s.len(), values.size());
  for (size_t i = 0; i < count; ++i) {
    s.ui_values.store(i, float_bits(values[i]));
  }
  // Relaxed: the release below publishes the mark with the values.
  s.load_mark.store(producer_.pushed(), std::memory_order_relaxed);
  // Release: the consumer takes the flag with acquire and then reads the values above.
  s.load_all.store(1, std::memory_order_release);
}

}  // namespace orvane::bridge
