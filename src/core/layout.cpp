/*
 * Answers lookups over a layout's borrowed tables by linear scan: the control at a point, a
 * group's index by name, and a group's tabs in page order.
 */
#include "core/layout.h"

#include <algorithm>
#include <limits>

namespace orvane::core {

std::optional<ControlId> Layout::hit_test_shown(std::span<const uint16_t> shown_pages, float x,
                                                float y) const {
  // Walks backwards so the first match is the last listed, hence topmost, control.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    if (it->kind.hit_testable() && is_shown(*it, shown_pages) && it->rect.contains(x, y)) {
      return it->id;
    }
  }
  return std::nullopt;
}

std::optional<uint16_t> Layout::page_group(std::string_view name) const {
  const auto it = std::ranges::find(page_groups, name, &PageGroup::name);
  if (it == page_groups.end()) {
    return std::nullopt;
  }
  const auto index = static_cast<size_t>(it - page_groups.begin());
  // A bare cast would wrap index 65536 to 0 and name the wrong group.
  if (index > std::numeric_limits<uint16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(index);
}

// The pointers refer into `controls`, so they last only as long as that table; an unknown group
// gives an empty list.
std::vector<const Control*> Layout::tabs(uint16_t group) const {
  std::vector<const Control*> found;
  if (group >= page_groups.size()) {
    return found;
  }
  const std::string_view name = page_groups[group].name;
  for (const Control& control : controls) {
    if (control.kind.tag == ControlKind::Tag::Tab && control.kind.group == name) {
      found.push_back(&control);
    }
  }
  std::ranges::stable_sort(found, {}, [](const Control* c) { return c->kind.index; });
  return found;
}

}  // namespace orvane::core
