#pragma once
// The audio-thread half of a plug-in instance, alive between activate and deactivate.
// It forwards the editor's edits, applies host automation sample-accurately, runs the
// engine from the host's input into its output and feeds telemetry, without allocating,
// locking or logging. Host modulation is heard on top of the values and never passed on as one.

#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "bridge/engine.h"
#include "clap/abi/events.h"
#include "clap/abi/process.h"
#include "clap/link_events.h"
#include "clap/modulated_engine.h"
#include "clap/shared.h"
#include "model/param.h"

namespace orvane::clap {

/// A host parameter-value event decoded to (table index, clamped plain value); nothing for
/// any other event, a foreign event space, an id outside the table or a non-finite value.
std::optional<std::pair<uint32_t, float>> param_value(const Shared& shared, std::span<const model::ParamSpec> table,
                                                      const abi::clap_event_header* event) noexcept;

/// Whether hosts may modulate a parameter: continuous ones they may automate.
bool is_modulatable(const model::ParamSpec& param_spec) noexcept;

/// A host modulation event decoded to (table index, amount in plain units); nothing for any
/// other event, a parameter that is not modulatable or a non-finite amount.
std::optional<std::pair<uint32_t, float>> param_mod(const Shared& shared, std::span<const model::ParamSpec> table,
                                                    const abi::clap_event_header* event) noexcept;

/// The number of events in a host list; 0 for a missing or incomplete one.
uint32_t event_count(const abi::clap_input_events* in) noexcept;

/// The processor of one activation.
class Processor {
 public:
  Processor(std::unique_ptr<ModulatedEngine> engine, shell::Link link, Shared& shared,
            std::span<const model::ParamSpec> table) noexcept;

  /// Answers clap_plugin.process.
  abi::clap_process_status process(const abi::clap_process& process) noexcept;
  /// The active parameter flush: editor edits out, host values in, no audio.
  void flush(const abi::clap_input_events* in, const abi::clap_output_events* out) noexcept;
  /// Clears the engine's signal history.
  void reset() noexcept { engine_->reset(); }
  /// Gives the link back to the main thread at deactivation.
  shell::Link take_link() && { return std::move(link_); }

 private:
  void apply(uint32_t index, float value) noexcept;
  void apply_event(const abi::clap_event_header* event) noexcept;
  void apply_all(const abi::clap_input_events* in) noexcept;
  void run_engine(const float* const* sources, float* const* channels, uint32_t n, uint32_t start,
                  uint32_t end) noexcept;
  abi::clap_process_status fail(const char* text) noexcept;

  std::unique_ptr<ModulatedEngine> engine_;
  shell::Link link_;
  Shared& shared_;
  std::span<const model::ParamSpec> table_;
};

}  // namespace orvane::clap
