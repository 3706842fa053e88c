#include "shell/param_ids.h"

#include <algorithm>

#include <fmt/format.h>

namespace orvane::shell {

std::expected<ParamIds, std::string> ParamIds::build(std::span<const model::ParamSpec> table) {
  ParamIds ids;
  ids.entries_.reserve(table.size());
  for (uint32_t i = 0; i < table.size(); ++i) {
    if (table[i].id == model::NO_PARAM_ID) {
      return std::unexpected(fmt::format(
          "param {} (\"{}\") has no id. Give every ParamSpec a stable `.id(n)`; hosts save automation and "
          "projects against it",
          i, table[i].name));
    }
    ids.entries_.push_back({table[i].id, i});
  }
  // Stable, so of two equal ids the earlier table entry is named first.
  std::stable_sort(ids.entries_.begin(), ids.entries_.end(), [](Entry a, Entry b) { return a.id < b.id; });
  const auto clash =
      std::adjacent_find(ids.entries_.begin(), ids.entries_.end(), [](Entry a, Entry b) { return a.id == b.id; });
  if (clash != ids.entries_.end()) {
    return std::unexpected(fmt::format("params \"{}\" and \"{}\" share id {}. Param ids must be unique",
                                       table[clash->index].name, table[(clash + 1)->index].name, clash->id));
  }
  return ids;
}

std::optional<uint32_t> ParamIds::index(uint32_t id) const noexcept {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](Entry e, uint32_t v) { return e.id < v; });
  if (it == entries_.end() || it->id != id) return std::nullopt;
  return it->index;
}

}  // namespace orvane::shell
