#include "clap/modulated_engine.h"

#include <algorithm>
#include <cmath>

namespace orvane::clap {

ModulatedEngine::ModulatedEngine(std::unique_ptr<bridge::Engine> inner, std::span<const model::ParamSpec> table)
    : inner_(std::move(inner)), table_(table), bases_(table.size()), amounts_(table.size(), 0.0f) {
  for (size_t i = 0; i < table.size(); ++i) bases_[i] = table[i].default_value;
}

void ModulatedEngine::set_param(uint32_t index, float value) noexcept {
  if (index >= bases_.size()) return;
  bases_[index] = value;
  hear(index);
}

void ModulatedEngine::set_modulation(uint32_t index, float amount) noexcept {
  if (index >= amounts_.size()) return;
  amounts_[index] = std::isfinite(amount) ? amount : 0.0f;
  unpublished_ = true;
  hear(index);
}

void ModulatedEngine::hear(uint32_t index) noexcept {
  const float amount = amounts_[index];
  // Without modulation the engine hears the base exactly, not a clamped copy of it.
  inner_->set_param(index, amount == 0.0f ? bases_[index] : table_[index].clamp(bases_[index] + amount));
}

void ModulatedEngine::publish(std::span<std::atomic<float>> out) noexcept {
  if (!unpublished_) return;
  unpublished_ = false;
  const size_t n = std::min(out.size(), amounts_.size());
  for (size_t i = 0; i < n; ++i) out[i].store(amounts_[i], std::memory_order_relaxed);
}

}  // namespace orvane::clap
