/*
 * Keeps published bytes by key and records missing ones; a failed look-up queues nothing, so
 * callers must also call want.
 */
#include "core/raster/store.h"

#include <memory>

namespace orvane::core {

thread_local base::RefCell<Store> STORE{std::make_unique<Store>()};

std::optional<Bytes> Store::lookup(std::string_view key) const {
  const auto found = bytes_by_key_.find(key);
  if (found == bytes_by_key_.end()) return std::nullopt;
  return found->second;
}

void Store::want(std::string_view key) {
  // The set guards the queue; publishing clears neither.
  if (wanted_.emplace(key).second) want_queue_.emplace_back(key);
}

void Store::publish(std::string_view key, Bytes bytes) {
  bytes_by_key_.insert_or_assign(std::string(key), std::move(bytes));
  ++generation_;
}

}  // namespace orvane::core
