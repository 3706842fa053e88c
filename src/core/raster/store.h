#pragma once
// Image bytes that arrive after the program starts, by text key. Rasters over a stored
// asset look their bytes up here; a key that is not present yet is queued as wanted and
// the raster draws the best it has meanwhile, marked provisional under the store's
// generation. Whoever serves the want queue publishes the bytes, which moves the
// generation on and so tells every raster to remake its provisional images.
//
// One store per thread: everything that draws runs on the editor window's thread.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref_cell.h"
#include "core/raster/bytes.h"

namespace orvane::core {

/// The thread's asset bytes by key, with the keys asked for but not yet present.
class Store {
 public:
  /// The bytes stored under `key`, shared with the store.
  std::optional<Bytes> lookup(std::string_view key) const;
  /// True when bytes are stored under `key`.
  bool contains(std::string_view key) const { return bytes_by_key_.contains(key); }
  /// Asks for `key`: queued once, however often it is asked for.
  void want(std::string_view key);
  /// Stores `bytes` under `key` and moves the generation on, so images made without them
  /// are remade on their next use.
  void publish(std::string_view key, Bytes bytes);

  /// The keys asked for, in the order first asked.
  const std::vector<std::string>& want_queue() const { return want_queue_; }
  /// Changes whenever bytes are published; starts at 0.
  uint64_t generation() const { return generation_; }

 private:
  std::vector<std::string> want_queue_;
  std::map<std::string, Bytes, std::less<>> bytes_by_key_;
  std::set<std::string, std::less<>> wanted_;
  uint64_t generation_ = 0;
};

/// The calling thread's store; raster code borrows it only for short look-ups.
extern thread_local base::RefCell<Store> STORE;

/// What a conflicting borrow of STORE says.
inline constexpr std::string_view STORE_IN_USE =
    "the asset store is already borrowed: release it before drawing or asking a raster for images";

}  // namespace orvane::core
