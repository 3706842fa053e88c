#pragma once
// Ostrel's sound engine: maps the ten product parameters onto the crusher chain and keeps
// the chain's 32-sample control grid running continuously across host blocks of any size.

#include <cstdint>

#include "bridge/engine.h"
#include "marl/dsp/crush_chain.h"

namespace ostrel {

/// The product engine the shell drives on the audio thread; it has no meters.
class OstrelEngine final : public orvane::bridge::Engine {
 public:
  /// A fresh engine at `sample_rate`, its first control tick due before the first sample.
  explicit OstrelEngine(float sample_rate,
                        marl::dsp::CrushKernel kernel = marl::dsp::best_crush_kernel()) noexcept;

  /// Crushes one channel, or the first two of `count`, in place.
  void process(float* const* channels, uint32_t count, uint32_t frames) noexcept override {
    process_into(channels, channels, count, frames);
  }
  /// Crushes one input channel, or the first two of `count`, straight into the outputs.
  void process_into(const float* const* in, float* const* out, uint32_t count, uint32_t frames) noexcept override;
  /// Writes the chain input of parameter `index`; unknown indices are ignored.
  void set_param(uint32_t index, float value) noexcept override;
  /// Clears the signal history and restarts the control grid.
  void reset() noexcept override;

  /// The chain, for inspection.
  const marl::dsp::Chain& chain() const noexcept { return chain_; }
  /// Position inside the current control block; 32 means a tick is due.
  uint32_t counter() const noexcept { return counter_; }

 private:
  uint32_t counter_ = marl::dsp::CONTROL_BLOCK;
  marl::dsp::Chain chain_;
};

}  // namespace ostrel
