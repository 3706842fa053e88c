#pragma once
// A plain scalar crusher engine written straight from the formulas, one sample at a time:
// the yardstick the vectorised engine is checked against and benchmarked with. It shares
// only the chain's state layout and `tick`; the per-sample arithmetic is its own.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "marl/dsp/crush_chain.h"
#include "bridge/denormal_guard.h"

namespace marl::dsp::reference {

inline float larger(float a, float b) { return a > b ? a : b; }

inline RangeDrive settle(const Detector& d) {
  const float mid = (d.high + d.low) / 2.0f;
  const float half = larger((d.high - d.low) / 2.0f, 0.005f);
  return {mid, 1.0f / half};
}

inline float decayed(float bound, float mid, float c, float x) {
  const float v = mid + (bound - mid) * c;
  return std::isnan(v) ? x : v;
}

// What the detectors may see of a sample: NaN as silence, the rest within the ceiling.
inline float seen(float x) { return std::isnan(x) ? 0.0f : std::fmax(-DETECT_CEILING, std::fmin(x, DETECT_CEILING)); }

inline float follow_peak(Detector& d, float x) {
  const float a = std::fabs(seen(x));
  d.envelope = d.envelope < a ? (1.0f - d.attack) * a + d.attack * d.envelope : d.release * d.envelope;
  return 1.0f / larger(d.envelope, 0.005f);
}

inline RangeDrive track(Detector& d, float sample) {
  const float x = seen(sample);
  const float mid = (d.high + d.low) / 2.0f;
  const float h = decayed(d.high, mid, d.range_coefficient, x);
  const float l = decayed(d.low, mid, d.range_coefficient, x);
  d.high = x > h ? x : h;
  d.low = x < l ? x : l;
  return settle(d);
}

inline RangeDrive track_linked(Detector& d, float left_sample, float right_sample) {
  const float left = seen(left_sample);
  const float right = seen(right_sample);
  const float mid = (d.high + d.low) / 2.0f;
  float h = decayed(d.high, mid, d.range_coefficient, left);
  float l = decayed(d.low, mid, d.range_coefficient, left);
  h = left > h ? left : h;
  l = left < l ? left : l;
  d.high = right > h ? right : h;
  d.low = right < l ? right : l;
  return settle(d);
}

/// How closely two float evaluations of the crusher agree. Each lands within one quantiser
/// step of the exact value (the kernel tests hold them to that), so where a sample sits on
/// a hard step's edge the two may be a step apart. On a grid of L levels that happens to
/// well under L · 2^-22 of the samples, while a real fault moves most of them. So: all but
/// that share, or one in 10^3 on coarse grids, within 1e-5.
struct Agreement {
  uint64_t far = 0;
  uint64_t samples = 0;
  double allowed = 0.0;
  float worst = 0.0f;

  void add(float a, float b, float levels) {
    const float off = std::fabs(a - b);
    worst = off > worst || std::isnan(off) ? off : worst;
    far += !(off <= 1e-5f);
    ++samples;
    allowed += std::max(1e-3, levels * 0x1p-22);
  }
  bool close() const { return static_cast<double>(far) <= allowed; }
};

/// One channel in place, sample by sample.
inline void run_one(Chain& c, float* x, uint32_t n, uint32_t position) {
  for (uint32_t i = 0; i < n; ++i) {
    const auto t = static_cast<float>(position + i + 1);
    const float m = c.mix_ramp.base + c.mix_ramp.step * t;
    const float in = x[i];
    float y;
    if (!c.auto_gain) {
      y = c.prepared.crush(in, c.gain_ramp.base + c.gain_ramp.step * t);
    } else if (c.detect == DetectMode::Peak) {
      y = c.prepared.crush(in, follow_peak(c.detectors[0], in));
    } else {
      const RangeDrive r = track(c.detectors[0], in);
      y = c.prepared.crush(in - r.centre, r.drive) + r.centre;
    }
    x[i] = in * (1.0f - m) + y * m;
  }
}

/// A channel pair in place, frame by frame, in the chain's stereo mode.
inline void run_two(Chain& c, float* left, float* right, uint32_t n, uint32_t position) {
  const Prepared& p = c.prepared;
  for (uint32_t i = 0; i < n; ++i) {
    const auto t = static_cast<float>(position + i + 1);
    const float m = c.mix_ramp.base + c.mix_ramp.step * t;
    const float g = c.gain_ramp.base + c.gain_ramp.step * t;
    const float l = left[i];
    const float r = right[i];
    const float mid = (l + r) / 2.0f;
    float yl;
    float yr;
    if (c.stereo == StereoMode::Mono) {
      if (!c.auto_gain) {
        yl = p.crush(mid, g);
      } else if (c.detect == DetectMode::Peak) {
        yl = p.crush(mid, follow_peak(c.detectors[0], mid));
      } else {
        const RangeDrive d = track(c.detectors[0], mid);
        yl = p.crush(mid - d.centre, d.drive) + d.centre;
      }
      yr = yl;
    } else if (!c.auto_gain) {
      yl = p.crush(l, g);
      yr = p.crush(r, g);
    } else if (c.detect == DetectMode::Peak) {
      if (c.stereo == StereoMode::Separate) {
        yl = p.crush(l, follow_peak(c.detectors[0], l));
        yr = p.crush(r, follow_peak(c.detectors[1], r));
      } else {
        const float drive = follow_peak(c.detectors[0], mid);
        yl = p.crush(l, drive);
        yr = p.crush(r, drive);
      }
    } else if (c.stereo == StereoMode::Separate) {
      const RangeDrive dl = track(c.detectors[0], l);
      const RangeDrive dr = track(c.detectors[1], r);
      yl = p.crush(l - dl.centre, dl.drive) + dl.centre;
      yr = p.crush(r - dr.centre, dr.drive) + dr.centre;
    } else {
      const RangeDrive d = track_linked(c.detectors[0], l, r);
      yl = p.crush(l - d.centre, d.drive) + d.centre;
      yr = p.crush(r - d.centre, d.drive) + d.centre;
    }
    left[i] = l * (1.0f - m) + yl * m;
    right[i] = r * (1.0f - m) + yr * m;
  }
}

/// The whole engine in scalar form: parameter mapping and the 32-sample grid.
struct ScalarEngine {
  Chain chain;
  uint32_t counter = CONTROL_BLOCK;

  explicit ScalarEngine(float sample_rate) : chain(sample_rate, crush_lanes_sse2) {}

  void set_param(uint32_t index, float value) {
    switch (index) {
      case 0: chain.gain.target = std::pow(10.0f, value / 20.0f); break;
      case 1: chain.auto_gain = value >= 0.5f; break;
      case 2: chain.gamma_knob.target = value; break;
      case 3: chain.bits.target = value; break;
      case 4: chain.smoothing.target = value * 0.01f; break;
      case 5: chain.symmetric = value >= 0.5f; break;
      case 6: chain.mix.target = value * 0.01f; break;
      case 7: {
        const float mode = std::round(value);
        chain.stereo = mode == 0.0f ? StereoMode::Mono
                       : mode == 1.0f ? StereoMode::Separate
                                      : StereoMode::Linked;
        break;
      }
      case 8: chain.decay = value * 0.001f; break;
      case 9: chain.detect = value >= 0.5f ? DetectMode::Range : DetectMode::Peak; break;
      default: break;
    }
  }

  void reset() {
    chain.reset();
    counter = CONTROL_BLOCK;
  }

  void process(float* const* channels, uint32_t count, uint32_t frames) {
    // The same floating-point mode as the engine: with a curve far below 1, a flushed
    // denormal deep inside the quantiser is otherwise raised to an audible level.
    const orvane::bridge::DenormalGuard guard;
    for (uint32_t done = 0; done < frames;) {
      if (counter == CONTROL_BLOCK) {
        chain.tick();
        counter = 0;
      }
      const uint32_t n = frames - done < CONTROL_BLOCK - counter ? frames - done : CONTROL_BLOCK - counter;
      if (count == 1) {
        run_one(chain, channels[0] + done, n, counter);
      } else {
        run_two(chain, channels[0] + done, channels[1] + done, n, counter);
      }
      counter += n;
      done += n;
    }
  }
};

}  // namespace marl::dsp::reference
