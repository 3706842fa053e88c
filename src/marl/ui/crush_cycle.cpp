#include "marl/ui/crush_cycle.h"

#include <algorithm>
#include <cmath>

#include "marl/dsp/crush.h"

namespace marl::ui {

std::vector<CyclePoint> crush_cycle(const CycleSettings& settings, uint32_t n) {
  // Step 1: auto gain holds the signal at the detector's level of 1, so the sine fills
  // the grid; otherwise the gain drives a sine 3 dB below full scale.
  const float drive = settings.auto_gain ? 1.0f : std::pow(10.0f, settings.gain_db / 20.0f);
  const float amplitude = settings.auto_gain ? 1.0f : TEST_AMPLITUDE;

  // Step 2: the quantiser clamps what it needs to.
  const dsp::Prepared quantiser(dsp::CrushSettings{.drive = drive,
                                                   .gamma = std::pow(10.0f, settings.gamma_knob),
                                                   .bits = settings.bit_depth,
                                                   .smoothing = settings.smoothing * 0.01f,
                                                   .symmetric = settings.symmetric});
  const float m = std::clamp(settings.mix * 0.01f, 0.0f, 1.0f);

  // Step 3: samples at the middles of n equal slices of the cycle. The crushed sample is
  // scaled back to the sine's scale before the mix, not after: (A·s) ÷ A is not always s
  // in floating point, and at mix 0 the wet trace must lie exactly on the dry one.
  std::vector<CyclePoint> points;
  points.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    const float phase = ((static_cast<float>(i) + 0.5f) * 6.2831855f) / static_cast<float>(n);
    const float s = std::sin(phase);
    const float x = amplitude * s;
    const float c = quantiser.crush(x, drive);
    points.push_back({s, s * (1.0f - m) + (c / amplitude) * m});
  }
  return points;
}

}  // namespace marl::ui
