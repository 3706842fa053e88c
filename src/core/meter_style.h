#pragma once
// What a level meter shows and how it moves. The live view runs the ballistics on its
// clock and hands the meter widget a reading; both read the same style, so the widget's
// scale and the ballistics' floor always agree.

#include <array>
#include <cstdint>
#include <limits>

#include "core/colour.h"

namespace orvane::core {

/// The look and the timing of a segment meter.
struct MeterStyle {
  /// What unlit segments are mixed with.
  Rgba background = Rgba::of(20, 18, 19);
  /// How long a peak hold stays before it falls, in ms.
  double hold_time = 1500.0;
  /// Bottom of the scale in dB; readings below floor − 1 dB become −∞.
  float floor = -48.0f;
  /// Top of the scale in dB.
  float top = 6.0f;
  /// Logical space between segments and between the two columns.
  float gap = 1.0f;
  /// Segments whose middle is at or below this (dB) are green.
  float green_stop = -18.0f;
  Rgba green = Rgba::of(47, 196, 75);
  /// Green blends to amber up to here (dB).
  float amber_stop = -6.0f;
  Rgba amber = Rgba::of(242, 165, 26);
  /// Amber blends to red up to here (dB); above it segments are red.
  float red_stop = 0.0f;
  Rgba red = Rgba::of(226, 38, 46);
  /// Share of the zone colour in an unlit segment.
  float unlit = 0.18f;
  /// How fast the level falls, in dB per second.
  float release = 24.0f;
  /// How fast an expired hold falls, in dB per second.
  float hold_fall = 24.0f;
  /// Segments per column.
  uint16_t segments = 27;

  friend bool operator==(const MeterStyle&, const MeterStyle&) = default;
};

/// What a meter shows: up to two channels, each a level and a hold in dB.
struct MeterReading {
  static constexpr float SILENT = -std::numeric_limits<float>::infinity();

  /// 0, 1 or 2; one channel lights both columns alike.
  uint32_t channels = 0;
  std::array<float, 2> level{SILENT, SILENT};
  std::array<float, 2> hold{SILENT, SILENT};

  friend bool operator==(const MeterReading&, const MeterReading&) = default;
};

}  // namespace orvane::core
