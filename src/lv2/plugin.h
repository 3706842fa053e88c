#pragma once
// One LV2 instance of a product: its control ports applied to the product's engine, the
// stereo audio run in place, and the project state kept as the same versioned blob the
// CLAP build stores. The host calls run on its audio thread; run never allocates, locks
// or logs.

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "bridge/engine.h"
#include "model/ui_entry.h"
#include "shell/param_ids.h"
#include "shell/plugin_definition.h"

namespace orvane::lv2 {

/// An instance between instantiate and cleanup.
class Instance {
 public:
  /// Builds the instance; without the host's urid:map it runs but cannot save or restore.
  static std::expected<std::unique_ptr<Instance>, std::string> create(const shell::OrvanePlugin& product,
                                                                      double sample_rate,
                                                                      const LV2_Feature* const* features);

  /// Points port `index` at the host's buffer; an index past the ports is ignored.
  void connect(uint32_t index, void* data) noexcept;
  /// A fresh engine; it takes the instance's values at the next run.
  void activate() noexcept;
  /// Drops the engine.
  void deactivate() noexcept { engine_.reset(); }
  /// Takes changed control values, then processes `frames` samples in place.
  void run(uint32_t frames) noexcept;

  /// Answers state:interface's save: the blob under the product's state key.
  LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) noexcept;
  /// Answers state:interface's restore; a refused blob changes nothing.
  LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) noexcept;

 private:
  Instance(const shell::OrvanePlugin& product, float sample_rate, shell::ParamIds ids, const LV2_URID_Map* map);
  void set(uint32_t index, float value) noexcept;

  const shell::OrvanePlugin& product_;
  float sample_rate_;
  shell::ParamIds ids_;
  /// 0 without urid:map.
  LV2_URID state_key_;
  LV2_URID chunk_type_;
  std::unique_ptr<bridge::Engine> engine_;
  /// Set from activation until the first run seeds the engine.
  bool fresh_ = false;
  /// Port buffers by port index, controls first.
  std::vector<void*> ports_;
  /// The value each parameter holds: the last one taken from its port or a restored blob.
  std::vector<float> values_;
  /// Each control port's value at the last run; NaN before the first.
  std::vector<float> port_seen_;
  /// Set for a parameter whose value the engine has not had yet.
  std::vector<uint8_t> pending_;
  /// The editor's record and zoom from the last restored blob, saved back unchanged so a
  /// project keeps what the CLAP build or a previous session wrote.
  std::vector<model::UiEntry> entries_;
  float zoom_ = 1.0f;
};

}  // namespace orvane::lv2
