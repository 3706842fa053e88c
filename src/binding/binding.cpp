#include "binding/binding.h"

#include <fmt/format.h>

namespace orvane::binding {

std::expected<const model::ParamSpec*, std::string> spec_of(std::span<const model::ParamSpec> table,
                                                     uint32_t index) {
  if (index >= table.size()) {
    return std::unexpected(fmt::format(
        "is bound to param {} but the param table has only {} entries", index, table.size()));
  }
  return &table[index];
}

std::expected<void, std::string> control_is(std::string_view binding, const core::Control& control,
                                            const core::ControlKind& expected) {
  if (control.kind == expected) {
    return {};
  }
  return std::unexpected(
      fmt::format("is a {0} but is bound with {1}, which drives {2}s. Use the {0}'s own binding",
                  control.kind.name(), binding, expected.name()));
}

}  // namespace orvane::binding
