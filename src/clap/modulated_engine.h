#pragma once
// Non-destructive modulation between the shell and a product engine. The host's value (or
// the editor's) stays the parameter's base; a modulation amount rides on top of it, and the
// engine hears base + amount clamped to the range. Neither the model, the state nor the host
// ever sees the sum: only this wrapper knows it, and it dies with the activation.

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "bridge/engine.h"
#include "model/param.h"

namespace orvane::clap {

/// An engine that hears every base value through the modulation on top of it.
class ModulatedEngine final : public bridge::Engine {
 public:
  /// Wraps `inner` for `table`; every amount starts at 0. Allocates: build it on the main thread.
  ModulatedEngine(std::unique_ptr<bridge::Engine> inner, std::span<const model::ParamSpec> table);

  void process(float* const* channels, uint32_t count, uint32_t frames) noexcept override {
    inner_->process(channels, count, frames);
  }
  void process_into(const float* const* in, float* const* out, uint32_t count, uint32_t frames) noexcept override {
    inner_->process_into(in, out, count, frames);
  }
  /// A new base value; the engine hears it with the current amount on top.
  void set_param(uint32_t index, float value) noexcept override;
  void reset() noexcept override { inner_->reset(); }
  void meters(bridge::MeterReport& report) noexcept override { inner_->meters(report); }

  /// A new modulation amount in the parameter's plain units; non-finite amounts count as 0.
  void set_modulation(uint32_t index, float amount) noexcept;
  /// The amount on parameter `index`.
  float modulation(uint32_t index) const noexcept { return amounts_[index]; }
  /// Publishes every amount for the editor when one has been set since the last time:
  /// relaxed stores, nothing allocated or waited for.
  void publish(std::span<std::atomic<float>> out) noexcept;

 private:
  void hear(uint32_t index) noexcept;

  std::unique_ptr<bridge::Engine> inner_;
  std::span<const model::ParamSpec> table_;
  std::vector<float> bases_;
  std::vector<float> amounts_;
  // Most blocks carry no modulation, and the editor's words already hold every amount.
  bool unpublished_ = true;
};

}  // namespace orvane::clap
