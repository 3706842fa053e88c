#include "marl/dsp/crush_chain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marl::dsp {
namespace {

// Closer than this, a smoothed control lands on its target instead of creeping forever.
constexpr float SNAP = 0.000001f;

// The envelope falls by a factor of 10 (20 dB) in `decay` seconds.
float release_for(float sample_rate, float decay) {
  const float samples = sample_rate * decay;
  return std::pow(0.1f, 1.0f / (samples > 1.0f ? samples : 1.0f));
}

// Dry and wet of one channel, with the wet share ramping per sample.
void mix_into(float* x, const float* wet, const float* mix, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) x[i] = x[i] * (1.0f - mix[i]) + wet[i] * mix[i];
}

}  // namespace

// The envelope is a serial recurrence, one sample after the other; the drive is not, so it
// is taken in a second pass that vectorises.
void Detector::peak_drive(const float* a, float* drive, uint32_t n) noexcept {
  float e = envelope;
  for (uint32_t i = 0; i < n; ++i) {
    e = e < a[i] ? (1.0f - attack) * a[i] + attack * e : release * e;
    drive[i] = e;
  }
  envelope = e;
  for (uint32_t i = 0; i < n; ++i) drive[i] = 1.0f / (drive[i] > DETECT_FLOOR ? drive[i] : DETECT_FLOOR);
}

// The range closes towards its middle, so a quiet passage after a loud one is normalised
// again within the decay time. Each bound decays as middle ± half-width · c, which is
// middle + (bound − middle) · c rearranged so that one sample waits on the last through
// three operations instead of six; centres and drives follow in a pass that vectorises.
void Detector::range_drive(const float* top, const float* bottom, float* centre, float* drive,
                           uint32_t n) noexcept {
  const float reach = range_coefficient * 0.5f;
  float h = high;
  float l = low;
  for (uint32_t i = 0; i < n; ++i) {
    const float mid = (h + l) / 2.0f;
    const float spread = (h - l) * reach;
    const float up = mid + spread;
    const float down = mid - spread;
    h = top[i] > up ? top[i] : up;
    l = bottom[i] < down ? bottom[i] : down;
    centre[i] = h;
    drive[i] = l;
  }
  high = h;
  low = l;
  for (uint32_t i = 0; i < n; ++i) {
    const float half = (centre[i] - drive[i]) / 2.0f;
    centre[i] = (centre[i] + drive[i]) / 2.0f;
    drive[i] = 1.0f / (half > DETECT_FLOOR ? half : DETECT_FLOOR);
  }
}

void Smoothed::update() noexcept {
  const float next = current + (target - current) * coefficient;
  current = std::fabs(target - next) < SNAP ? target : next;
}

Chain::Chain(float rate, CrushKernel crush_kernel) noexcept
    : sample_rate(rate), kernel(crush_kernel) {
  // Step 1: a 0.5 ms attack and the release for the initial decay.
  const float attack_samples = 0.0005f * rate;
  const float smallest = std::numeric_limits<float>::min();
  const float attack = std::exp(-1.0f / (attack_samples > smallest ? attack_samples : smallest));
  const float release = release_for(rate, decay);
  for (Detector& d : detectors) {
    d.attack = attack;
    d.release = release;
    d.range_coefficient = release;
  }

  // Step 2: a 10 ms time constant at the control rate of rate / 32 ticks per second.
  const float time_constant = 10.0f * 0.001f;
  const float ticks = rate * 0.03125f * time_constant;
  const float coefficient = 1.0f - std::exp(-1.0f / (ticks > 1.0f ? ticks : 1.0f));
  gain = {1.0f, 1.0f, coefficient};
  gamma_knob = {0.0f, 0.0f, coefficient};
  bits = {4.0f, 4.0f, coefficient};
  smoothing = {0.0f, 0.0f, coefficient};
  mix = {1.0f, 1.0f, coefficient};
}

void Chain::reset() noexcept {
  for (Smoothed* s : {&gain, &gamma_knob, &bits, &smoothing, &mix}) s->current = s->target;
  for (Detector& d : detectors) d.envelope = d.high = d.low = 0.0f;
  decay_applied = std::numeric_limits<float>::quiet_NaN();
}

void Chain::tick() noexcept {
  gamma_knob.update();
  const float gamma = clamp_finite(std::pow(10.0f, gamma_knob.current), 0.1f, 10.0f);
  bits.update();
  const BitGrid grid = bit_grid(bits.current);
  smoothing.update();
  prepared = Prepared{};
  prepared.gamma = gamma;
  prepared.inv_gamma = 1.0f / gamma;
  prepared.levels_lo = grid.levels_lo;
  prepared.levels_hi = grid.levels_hi;
  prepared.frac = grid.frac;
  prepared.hardness = 1.0f - clamp_finite(smoothing.current, 0.0f, 1.0f);
  prepared.symmetric = symmetric;

  // Gain and mix glide per sample and end the block exactly on their new values.
  const float old_gain = gain.current;
  gain.update();
  gain_ramp = {old_gain, (gain.current - old_gain) / static_cast<float>(CONTROL_BLOCK)};
  const float old_mix = mix.current;
  mix.update();
  mix_ramp = {old_mix, (mix.current - old_mix) / static_cast<float>(CONTROL_BLOCK)};

  if (!(decay == decay_applied)) {
    const float release = release_for(sample_rate, decay);
    for (Detector& d : detectors) d.release = d.range_coefficient = release;
    decay_applied = decay;
  }
}

void Chain::run_one(std::span<float> samples, uint32_t position) noexcept {
  float* x = samples.data();
  size_t left = samples.size();
  while (left > 0) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(left, CONTROL_BLOCK));
    run_one_block(x, n, position);
    x += n;
    left -= n;
    position += n;
  }
}

void Chain::run_two(std::span<float> left, std::span<float> right, uint32_t position) noexcept {
  float* l = left.data();
  float* r = right.data();
  size_t frames = std::min(left.size(), right.size());
  while (frames > 0) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(frames, CONTROL_BLOCK));
    run_two_block(l, r, n, position);
    l += n;
    r += n;
    frames -= n;
    position += n;
  }
}

// The detectors run sample by sample (each value depends on the last) on inputs prepared
// in vector passes; the quantiser then runs over the whole block in vector lanes.
void Chain::run_one_block(float* x, uint32_t n, uint32_t position) noexcept {
  // Zeroed only to tell the compiler the arrays are filled; it cannot see that they are.
  alignas(64) float drive[CONTROL_BLOCK] = {};
  alignas(64) float centre[CONTROL_BLOCK];
  alignas(64) float seen[CONTROL_BLOCK];
  alignas(64) float wet[CONTROL_BLOCK];
  alignas(64) float wet_share[CONTROL_BLOCK];
  for (uint32_t i = 0; i < n; ++i) wet_share[i] = mix_ramp.at(position + i + 1);

  const float* centres = nullptr;
  if (!auto_gain) {
    for (uint32_t i = 0; i < n; ++i) drive[i] = gain_ramp.at(position + i + 1);
  } else if (detect == DetectMode::Peak) {
    for (uint32_t i = 0; i < n; ++i) seen[i] = std::fabs(detector_input(x[i]));
    detectors[0].peak_drive(seen, drive, n);
  } else {
    for (uint32_t i = 0; i < n; ++i) seen[i] = detector_input(x[i]);
    detectors[0].range_drive(seen, seen, centre, drive, n);
    centres = centre;
  }

  kernel(prepared, x, drive, centres, wet, n);
  mix_into(x, wet, wet_share, n);
}

void Chain::run_two_block(float* left, float* right, uint32_t n, uint32_t position) noexcept {
  // Lanes [0, n) hold the left (or mono) signal, [n, 2n) the right.
  alignas(64) float in[2 * CONTROL_BLOCK] = {};
  alignas(64) float drive[2 * CONTROL_BLOCK] = {};
  alignas(64) float centre[2 * CONTROL_BLOCK];
  alignas(64) float seen[2 * CONTROL_BLOCK];
  alignas(64) float wet[2 * CONTROL_BLOCK];
  alignas(64) float wet_share[CONTROL_BLOCK];
  for (uint32_t i = 0; i < n; ++i) wet_share[i] = mix_ramp.at(position + i + 1);

  const bool mono = stereo == StereoMode::Mono;
  const uint32_t lanes = mono ? n : 2 * n;
  if (mono) {
    for (uint32_t i = 0; i < n; ++i) in[i] = (left[i] + right[i]) / 2.0f;
  } else {
    std::copy_n(left, n, in);
    std::copy_n(right, n, in + n);
  }

  const float* centres = nullptr;
  if (!auto_gain) {
    for (uint32_t i = 0; i < n; ++i) drive[i] = gain_ramp.at(position + i + 1);
    if (!mono) std::copy_n(drive, n, drive + n);
  } else if (detect == DetectMode::Peak) {
    if (stereo == StereoMode::Separate) {
      for (uint32_t i = 0; i < 2 * n; ++i) seen[i] = std::fabs(detector_input(in[i]));
      detectors[0].peak_drive(seen, drive, n);
      detectors[1].peak_drive(seen + n, drive + n, n);
    } else {
      // Mono and Linked both follow the mid signal with the first detector.
      for (uint32_t i = 0; i < n; ++i) {
        seen[i] = std::fabs(detector_input(mono ? in[i] : (left[i] + right[i]) / 2.0f));
      }
      detectors[0].peak_drive(seen, drive, n);
      if (!mono) std::copy_n(drive, n, drive + n);
    }
  } else {
    for (uint32_t i = 0; i < lanes; ++i) seen[i] = detector_input(in[i]);
    switch (stereo) {
      case StereoMode::Mono: detectors[0].range_drive(seen, seen, centre, drive, n); break;
      case StereoMode::Separate:
        detectors[0].range_drive(seen, seen, centre, drive, n);
        detectors[1].range_drive(seen + n, seen + n, centre + n, drive + n, n);
        break;
      case StereoMode::Linked: {
        // One range over both channels: the larger sample can raise the top, the smaller
        // lower the bottom.
        alignas(64) float top[CONTROL_BLOCK];
        alignas(64) float bottom[CONTROL_BLOCK];
        for (uint32_t i = 0; i < n; ++i) {
          top[i] = std::max(seen[i], seen[n + i]);
          bottom[i] = std::min(seen[i], seen[n + i]);
        }
        detectors[0].range_drive(top, bottom, centre, drive, n);
        std::copy_n(centre, n, centre + n);
        std::copy_n(drive, n, drive + n);
        break;
      }
    }
    centres = centre;
  }

  kernel(prepared, in, drive, centres, wet, lanes);
  mix_into(left, wet, wet_share, n);
  mix_into(right, mono ? wet : wet + n, wet_share, n);
}

}  // namespace marl::dsp
