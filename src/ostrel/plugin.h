#pragma once
// Ostrel as the plug-in shells see it: identity, parameter table, engine and factory sounds.

#include "shell/plugin_definition.h"

namespace ostrel {

/// The product definition handed to the shell.
class OstrelPlugin final : public orvane::shell::OrvanePlugin {
 public:
  std::string_view id() const override;
  std::span<const std::string_view> features() const override;
  const orvane::shell::PluginUi& ui() const override;
  std::span<const orvane::model::FactoryPreset> factory_presets() const override;
  std::unique_ptr<orvane::bridge::Engine> make_engine(float sample_rate) const override;
};

/// The one product instance the entry point serves.
const OstrelPlugin& product();

}  // namespace ostrel
