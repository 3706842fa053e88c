#pragma once
// The CLAP side of the link: drained edits become parameter-value and gesture events in the
// host's output queue, by host id.

#include <cstdint>
#include <span>

#include "clap/abi/events.h"
#include "model/param.h"
#include "shell/link.h"

namespace orvane::clap {

/// Writes a parameter-value event for the parameter with host id `id` at time 0.
void push_param_value(const abi::clap_output_events* out, uint32_t id, float value) noexcept;
/// Writes a gesture-begin (`begin`) or gesture-end event for host id `id` at time 0.
void push_param_gesture(const abi::clap_output_events* out, uint32_t id, bool begin) noexcept;

/// A link output into one host event queue (which may be null: the events are dropped).
class LinkEvents final : public shell::LinkOutput {
 public:
  LinkEvents(std::span<const model::ParamSpec> table, const abi::clap_output_events* out) noexcept
      : table_(table), out_(out) {}
  void value(uint32_t index, float value) noexcept override { push_param_value(out_, table_[index].id, value); }
  void gesture(uint32_t index, bool begin) noexcept override { push_param_gesture(out_, table_[index].id, begin); }

 private:
  std::span<const model::ParamSpec> table_;
  const abi::clap_output_events* out_;
};

}  // namespace orvane::clap
