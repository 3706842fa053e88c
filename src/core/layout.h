#pragma once
// A static editor surface: its logical size, its controls and the page groups through
// which tabs swap parts of the faceplate. Layouts are borrowed constexpr data that never
// change; the shown page of each group is kept by whoever draws or hit-tests.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/control.h"
#include "core/geom.h"

namespace orvane::core {

struct Asset;

/// A region of the faceplate that changes with the page chosen by the group's tabs.
struct PageGroup {
  /// The key that tab controls and `Layout::page_group` refer to.
  std::string_view name{};
  /// One full-size alternate faceplate image per page.
  std::span<const Asset* const> pages{};
  /// The part of the faceplate each page image supplies.
  Rect region{};
};

/// Whether a control exists under the given shown pages (one entry per page group).
/// A group missing from the list counts as showing its first page.
constexpr bool is_shown(const Control& control, std::span<const uint16_t> shown_pages) {
  if (!control.shown_on) {
    return true;
  }
  const ShownOn on = *control.shown_on;
  if (on.group < shown_pages.size()) {
    return shown_pages[on.group] == on.page;
  }
  return on.page == 0;
}

/// The static description of one editor surface.
struct Layout {
  std::span<const Control> controls{};
  std::span<const PageGroup> page_groups{};
  Size size{};

  /// The topmost hit-testable, shown control containing (x, y); later controls win.
  std::optional<ControlId> hit_test_shown(std::span<const uint16_t> shown_pages, float x,
                                          float y) const;

  /// The index of the first page group named `name`, compared byte for byte.
  std::optional<uint16_t> page_group(std::string_view name) const;

  /// The tab controls of page group `group`, by page index; equal pages keep layout order.
  std::vector<const Control*> tabs(uint16_t group) const;

  /// True when every control's id equals its position; tables check it with static_assert.
  constexpr bool ids_match_positions() const {
    for (size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].id != i) {
        return false;
      }
    }
    return controls.size() <= size_t{UINT16_MAX} + 1;
  }
};

}  // namespace orvane::core
