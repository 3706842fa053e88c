#pragma once
// The plug-in descriptor a factory hands out, with storage for every string it points at.

#include <string>
#include <vector>

#include "clap/abi/plugin.h"
#include "shell/plugin_definition.h"

namespace orvane::clap {

/// A clap_plugin_descriptor that owns its strings; it never moves once built.
class Descriptor {
 public:
  explicit Descriptor(const shell::OrvanePlugin& product);
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  /// The C record the host reads.
  const abi::clap_plugin_descriptor* get() const { return &desc_; }

 private:
  std::string id_, name_, vendor_, version_;
  std::vector<std::string> features_;
  std::vector<const char*> feature_ptrs_;  // NULL-terminated
  abi::clap_plugin_descriptor desc_{};
};

}  // namespace orvane::clap
