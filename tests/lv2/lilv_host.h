#pragma once
// A small LV2 host over lilv for the tests: the built Ostrel.lv2 bundle loaded on its own,
// a URID map, and instances whose ports point at buffers the test owns.

#include <lilv/lilv.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel_test {

/// Every URI the host has mapped, both ways.
class UridMap {
 public:
  UridMap();
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;

  LV2_URID map(const char* uri);
  const char* unmap(LV2_URID urid) const;

  LV2_URID_Map map_feature;
  LV2_URID_Unmap unmap_feature;
  LV2_Feature map_entry;
  LV2_Feature unmap_entry;
  /// urid:map and urid:unmap, null-terminated.
  const LV2_Feature* features[3];

 private:
  std::unordered_map<std::string, LV2_URID> ids_;
  std::vector<std::string> uris_;
};

/// A lilv world that knows only the built bundle.
struct LilvHost {
  LilvHost();
  ~LilvHost();
  LilvHost(const LilvHost&) = delete;
  LilvHost& operator=(const LilvHost&) = delete;

  /// The plug-in of the bundle, or null when lilv did not find it.
  const LilvPlugin* plugin() const;
  /// A node for `uri`, freed with the host.
  const LilvNode* uri(const char* text);

  LilvWorld* world;
  UridMap urids;

 private:
  std::vector<LilvNode*> nodes_;
};

/// One running instance with a control value per port and stereo buffers.
class Lv2Run {
 public:
  static constexpr uint32_t BLOCK = 512;

  Lv2Run(LilvHost& host, double rate);
  ~Lv2Run();
  Lv2Run(const Lv2Run&) = delete;
  Lv2Run& operator=(const Lv2Run&) = delete;

  bool ok() const { return instance_ != nullptr; }
  LilvInstance* instance() const { return instance_; }
  /// The value the control port `symbol` reads; fails the test for an unknown symbol.
  float& control(const char* symbol);
  /// The input buffer of channel `c` (0 or 1), BLOCK samples, read by `run`.
  float* input(int c) { return in_[c]; }
  /// The output buffer of channel `c`, written by `run`.
  const float* output(int c) const { return out_[c]; }
  /// One run of `frames` (at most BLOCK) samples over the buffers; allocates nothing.
  void run(uint32_t frames) { lilv_instance_run(instance_, frames); }
  /// Runs interleaved stereo `in` through the plug-in in blocks; the output, interleaved.
  std::vector<float> process(const std::vector<float>& in);
  /// The state as lilv saves it (ports and the plug-in's own properties), as Turtle text.
  std::string save_state();
  /// Restores Turtle text from save_state: ports and properties.
  bool restore_state(const std::string& text);

 private:
  LilvHost& host_;
  LilvInstance* instance_ = nullptr;
  std::vector<float> controls_;
  std::vector<std::string> symbols_;
  float in_[2][BLOCK]{};
  float out_[2][BLOCK]{};
};

}  // namespace ostrel_test
