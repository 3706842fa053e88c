#pragma once
// The pointer shapes the editor asks its window for, as plain codes, so the platform
// backends map them to real cursors without knowing who asked.

#include <cstdint>

namespace orvane::core {

/// The pointer shape the editor view asks the window for; the window maps each code to a
/// real cursor, and bindings may answer `NoPreference` to take their control kind's shape.
enum class CursorShape : uint8_t {
  Arrow = 0,
  PointingHand = 1,
  GrabbingHand = 2,
  UpDown = 3,
  LeftRight = 4,
  TextBeam = 5,
  NoPreference = 6,
};
static_assert(static_cast<uint8_t>(CursorShape::Arrow) == 0 && static_cast<uint8_t>(CursorShape::TextBeam) == 5 &&
                  static_cast<uint8_t>(CursorShape::NoPreference) == 6,
              "cursor codes are fixed: the window's cursor table is indexed by them");

}  // namespace orvane::core
