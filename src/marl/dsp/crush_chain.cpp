#include "marl/dsp/crush_chain.h"

#include <algorithm>
#include <bit>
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

// A control block's ramp as the lanes of a call starting at block position `position` see it.
LaneRamp lane_ramp(const Ramp& ramp, uint32_t position) { return {ramp.base, ramp.step, position + 1}; }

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
  float* __restrict out = drive;
  for (uint32_t i = 0; i < n; ++i) out[i] = 1.0f / (out[i] > DETECT_FLOOR ? out[i] : DETECT_FLOOR);
}

namespace {

// The range closes towards its middle, so a quiet passage after a loud one is normalised
// again within the decay time. Each bound decays as middle ± half-width · c, which is
// middle + (bound − middle) · c rearranged so that one sample waits on the last through
// three operations instead of six.
struct RangeTrack {
  float h, l, reach;

  explicit RangeTrack(const Detector& d) : h(d.high), l(d.low), reach(d.range_coefficient * 0.5f) {}
  // Follows one sample, leaving the new bounds in `top_out` and `bottom_out`.
  void step(float top, float bottom, float& top_out, float& bottom_out) {
    const float mid = (h + l) / 2.0f;
    const float spread = (h - l) * reach;
    const float up = mid + spread;
    const float down = mid - spread;
    h = top > up ? top : up;
    l = bottom < down ? bottom : down;
    top_out = h;
    bottom_out = l;
  }
  void store(Detector& d) const {
    d.high = h;
    d.low = l;
  }
};

// Bounds in, centres and drives out, in a pass that vectorises (the arrays never overlap).
void settle_range(float* __restrict centre, float* __restrict drive, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const float half = (centre[i] - drive[i]) / 2.0f;
    centre[i] = (centre[i] + drive[i]) / 2.0f;
    drive[i] = 1.0f / (half > DETECT_FLOOR ? half : DETECT_FLOOR);
  }
}

}  // namespace

void Detector::range_drive(const float* top, const float* bottom, float* centre, float* drive,
                           uint32_t n) noexcept {
  RangeTrack track(*this);
  for (uint32_t i = 0; i < n; ++i) track.step(top[i], bottom[i], centre[i], drive[i]);
  track.store(*this);
  settle_range(centre, drive, n);
}

// Two recurrences in one loop: each sample of one waits on its own last sample only, so the
// processor works on both at once.
void Detector::range_drive_two(Detector& first, Detector& second, const float* first_seen, const float* second_seen,
                               float* centre, float* drive, uint32_t n) noexcept {
  RangeTrack a(first);
  RangeTrack b(second);
  for (uint32_t i = 0; i < n; ++i) {
    a.step(first_seen[i], first_seen[i], centre[i], drive[i]);
    b.step(second_seen[i], second_seen[i], centre[n + i], drive[n + i]);
  }
  a.store(first);
  b.store(second);
  settle_range(centre, drive, 2 * n);
}

void Smoothed::update() noexcept {
  const float next = current + (target - current) * coefficient;
  current = std::fabs(target - next) < SNAP ? target : next;
}

bool Smoothed::still() const noexcept {
  Smoothed next = *this;
  next.update();
  return std::bit_cast<uint32_t>(next.current) == std::bit_cast<uint32_t>(current);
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
  if (!(gamma_knob.current == derived_gamma_knob)) {
    derived_gamma = clamp_finite(std::pow(10.0f, gamma_knob.current), 0.1f, 10.0f);
    derived_gamma_knob = gamma_knob.current;
  }
  const float gamma = derived_gamma;
  bits.update();
  if (!(bits.current == derived_bits)) {
    derived_grid = bit_grid(bits.current);
    derived_bits = bits.current;
  }
  const BitGrid grid = derived_grid;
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

bool Chain::settled() const noexcept {
  // A still control derives the same curve and grids again, and its ramp is (current, 0).
  const bool controls = gain.still() && gamma_knob.still() && bits.still() && smoothing.still() && mix.still();
  const bool ramps = gain_ramp.step == 0.0f && gain_ramp.base == gain.current && mix_ramp.step == 0.0f &&
                     mix_ramp.base == mix.current;
  return !auto_gain && controls && ramps && prepared.symmetric == symmetric && decay == decay_applied;
}

// The detectors keep one control block of lanes; without them the lanes hold nothing per
// block, and a call's ramps are the same line however the call is cut.
uint32_t Chain::run_length() const noexcept { return auto_gain ? CONTROL_BLOCK : LONG_RUN; }

void Chain::run_one(std::span<float> samples, uint32_t position) noexcept {
  float* x = samples.data();
  size_t left = samples.size();
  while (left > 0) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(left, run_length()));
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
    const auto n = static_cast<uint32_t>(std::min<size_t>(frames, run_length()));
    run_two_block(l, r, n, position);
    l += n;
    r += n;
    frames -= n;
    position += n;
  }
}

// The detectors run sample by sample (each value depends on the last) on inputs prepared
// in vector passes; the quantiser then runs over the whole block in vector lanes, with the
// gain and mix glides formed in the lanes and the dry/wet mix written straight back.
void Chain::run_one_block(float* x, uint32_t n, uint32_t position) noexcept {
  alignas(64) float drive[CONTROL_BLOCK];
  alignas(64) float centre[CONTROL_BLOCK];
  alignas(64) float seen[CONTROL_BLOCK];
  CrushLanes job{.x = x, .drive_ramp = lane_ramp(gain_ramp, position), .out = x, .dry = x,
                 .mix = lane_ramp(mix_ramp, position), .n = n};
  if (auto_gain && detect == DetectMode::Peak) {
    for (uint32_t i = 0; i < n; ++i) seen[i] = std::fabs(detector_input(x[i]));
    detectors[0].peak_drive(seen, drive, n);
    job.drive = drive;
  } else if (auto_gain) {
    for (uint32_t i = 0; i < n; ++i) seen[i] = detector_input(x[i]);
    detectors[0].range_drive(seen, seen, centre, drive, n);
    job.drive = drive;
    job.centre = centre;
  }
  kernel(prepared, job);
}

// Lanes [0, n) of `drive` and `centre` get the left (or mono) channel's, [n, 2n) the right's
// unless the result is true: then the right channel shares the left's lanes.
bool Chain::follow_two(const float* left, const float* right, const float* mid, uint32_t n, float* drive,
                       float* centre) noexcept {
  alignas(64) float seen[2 * CONTROL_BLOCK];
  if (detect == DetectMode::Peak) {
    if (stereo == StereoMode::Separate) {
      for (uint32_t i = 0; i < n; ++i) seen[i] = std::fabs(detector_input(left[i]));
      for (uint32_t i = 0; i < n; ++i) seen[n + i] = std::fabs(detector_input(right[i]));
      detectors[0].peak_drive(seen, drive, n);
      detectors[1].peak_drive(seen + n, drive + n, n);
    } else {
      // Mono and Linked both follow the mid signal with the first detector.
      for (uint32_t i = 0; i < n; ++i) seen[i] = std::fabs(detector_input(mid[i]));
      detectors[0].peak_drive(seen, drive, n);
      return true;
    }
    return false;
  }
  switch (stereo) {
    case StereoMode::Mono:
      for (uint32_t i = 0; i < n; ++i) seen[i] = detector_input(mid[i]);
      detectors[0].range_drive(seen, seen, centre, drive, n);
      return true;
    case StereoMode::Separate:
      for (uint32_t i = 0; i < n; ++i) seen[i] = detector_input(left[i]);
      for (uint32_t i = 0; i < n; ++i) seen[n + i] = detector_input(right[i]);
      Detector::range_drive_two(detectors[0], detectors[1], seen, seen + n, centre, drive, n);
      return false;
    case StereoMode::Linked:
      // One range over both channels: the larger sample can raise the top, the smaller
      // lower the bottom.
      float* top = seen;
      float* bottom = seen + n;
      for (uint32_t i = 0; i < n; ++i) {
        const float l = detector_input(left[i]);
        const float r = detector_input(right[i]);
        top[i] = l < r ? r : l;
        bottom[i] = r < l ? r : l;
      }
      detectors[0].range_drive(top, bottom, centre, drive, n);
      return true;
  }
  return false;
}

void Chain::run_two_block(float* left, float* right, uint32_t n, uint32_t position) noexcept {
  alignas(64) float mid[LONG_RUN];
  alignas(64) float drive[2 * CONTROL_BLOCK];
  alignas(64) float centre[2 * CONTROL_BLOCK];
  const bool mono = stereo == StereoMode::Mono;
  if (mono || (auto_gain && detect == DetectMode::Peak && stereo == StereoMode::Linked)) {
    for (uint32_t i = 0; i < n; ++i) mid[i] = (left[i] + right[i]) / 2.0f;
  }
  const float* drives = nullptr;
  const float* centres = nullptr;
  uint32_t second = 0;  // where the right channel's drive and centre lanes start
  if (auto_gain) {
    second = follow_two(left, right, mid, n, drive, centre) ? 0 : n;
    drives = drive;
    centres = detect == DetectMode::Range ? centre : nullptr;
  }

  const LaneRamp gain = lane_ramp(gain_ramp, position);
  const LaneRamp wet_share = lane_ramp(mix_ramp, position);
  if (mono) {
    // One wet signal, mixed into both channels with their own dry signal.
    kernel(prepared, {.x = mid, .drive = drives, .drive_ramp = gain, .centre = centres, .out = left, .dry = left,
                      .mix = wet_share, .dry2 = right, .out2 = right, .n = n});
    return;
  }
  const CrushLanes right_job{.x = right, .drive = drives ? drives + second : nullptr, .drive_ramp = gain,
                             .centre = centres ? centres + second : nullptr, .out = right, .dry = right,
                             .mix = wet_share, .n = n};
  kernel(prepared, {.x = left, .drive = drives, .drive_ramp = gain, .centre = centres, .out = left, .dry = left,
                    .mix = wet_share, .n = n, .next = &right_job});
}

}  // namespace marl::dsp
