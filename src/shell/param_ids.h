#pragma once
// Host ids to table indices. Hosts address parameters by the id they store in projects;
// everything inside the plug-in addresses them by table index.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/param.h"

namespace orvane::shell {

/// The (id, index) pairs of a parameter table, sorted by id.
class ParamIds {
 public:
  /// Checks the table (every entry has an id, no id twice) and builds the lookup.
  /// The error is the detail line for standard error.
  static std::expected<ParamIds, std::string> build(std::span<const model::ParamSpec> table);

  /// The table index of a host id; nothing for an id outside the table.
  std::optional<uint32_t> index(uint32_t id) const noexcept;

 private:
  struct Entry {
    uint32_t id;
    uint32_t index;
  };
  std::vector<Entry> entries_;
};

}  // namespace orvane::shell
