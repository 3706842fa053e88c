#include "ostrel/engine.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "bridge/denormal_guard.h"
#include "core/geom.h"
#include "ostrel/params.h"

namespace ostrel {
namespace {

using marl::dsp::CONTROL_BLOCK;
using marl::dsp::DetectMode;
using marl::dsp::StereoMode;

// Nearest integer, halves away from zero, saturating; NaN gives 0.
StereoMode stereo_mode(float value) {
  switch (orvane::core::round_i32(value)) {
    case 0: return StereoMode::Mono;
    case 1: return StereoMode::Separate;
    default: return StereoMode::Linked;
  }
}

}  // namespace

OstrelEngine::OstrelEngine(float sample_rate, marl::dsp::CrushKernel kernel) noexcept
    : chain_(sample_rate, kernel) {}

void OstrelEngine::process_into(const float* const* in, float* const* out, uint32_t count, uint32_t frames) noexcept {
  if (count == 0 || in == nullptr || out == nullptr) return;
  const bool stereo = count >= 2;
  if (in[0] == nullptr || out[0] == nullptr || (stereo && (in[1] == nullptr || out[1] == nullptr))) return;
  // The shell flushes denormals too, but a caller without it must not be slowed down.
  const orvane::bridge::DenormalGuard guard;

  uint32_t done = 0;
  while (done < frames) {
    if (counter_ == CONTROL_BLOCK) {
      chain_.tick();
      counter_ = 0;
    }
    uint32_t n = std::min(frames - done, CONTROL_BLOCK - counter_);
    // A settled chain's ticks would change nothing, so the rest of the host block goes to
    // the chain in one call and the grid moves on as if it had ticked at every point.
    const bool run_on = n < frames - done && chain_.settled();
    if (run_on) n = frames - done;
    const std::span<const float> first(in[0] + done, n);
    const std::span<float> first_out(out[0] + done, n);
    if (stereo) {
      chain_.run_two(first, std::span<const float>(in[1] + done, n), first_out, std::span<float>(out[1] + done, n),
                     counter_);
    } else {
      chain_.run_one(first, first_out, counter_);
    }
    counter_ = run_on ? (counter_ + n - 1) % CONTROL_BLOCK + 1 : counter_ + n;
    done += n;
  }
}

void OstrelEngine::set_param(uint32_t index, float value) noexcept {
  // A NaN (a preset may carry one) would stay in a smoothed control for good, so the
  // continuous controls keep their setting instead; the switches read NaN as off.
  const bool nan = std::isnan(value);
  switch (static_cast<Param>(index)) {
    case Param::Gain:
      if (!nan) chain_.gain.target = std::pow(10.0f, value / 20.0f);
      break;
    case Param::AutoGain: chain_.auto_gain = value >= 0.5f; break;
    case Param::Gamma:
      if (!nan) chain_.gamma_knob.target = value;
      break;
    case Param::BitDepth:
      if (!nan) chain_.bits.target = value;
      break;
    case Param::Smoothing:
      if (!nan) chain_.smoothing.target = value * 0.01f;
      break;
    case Param::CrushMode: chain_.symmetric = value >= 0.5f; break;
    case Param::Mix:
      if (!nan) chain_.mix.target = value * 0.01f;
      break;
    case Param::Stereo: chain_.stereo = stereo_mode(value); break;
    case Param::Decay:
      if (!nan) chain_.decay = value * 0.001f;
      break;
    case Param::Detect: chain_.detect = value >= 0.5f ? DetectMode::Range : DetectMode::Peak; break;
    default: break;
  }
}

void OstrelEngine::reset() noexcept {
  chain_.reset();
  counter_ = CONTROL_BLOCK;
}

}  // namespace ostrel
