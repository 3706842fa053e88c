#pragma once
// The pointer shapes the editor asks its window for, as plain codes, so the platform
// backends map them to real cursors without knowing who asked.

#include <cstdint>

namespace orvane::core {

/// The pointer shape the editor view asks the window for; the window maps each code to a
/// real cursor, and bindings may answer `no_preference` to take their control kind's shape.
enum class CursorShape : uint8_t {
  arrow = 0,
  pointing_hand = 1,
  grabbing_hand = 2,
  up_down = 3,
  left_right = 4,
  text_beam = 5,
  no_preference = 6,
};
static_assert(static_cast<uint8_t>(CursorShape::arrow) == 0 && static_cast<uint8_t>(CursorShape::text_beam) == 5 &&
                  static_cast<uint8_t>(CursorShape::no_preference) == 6,
              "cursor codes are fixed: the window's cursor table is indexed by them");

}  // namespace orvane::core
