#pragma once
// The gallery as the CLAP shell sees it: identity, parameter table, engine and editor.

#include "shell/plugin_definition.h"

namespace gallery {

/// The product definition handed to the shell.
class GalleryPlugin final : public orvane::shell::OrvanePlugin {
 public:
  std::string_view id() const override;
  std::span<const std::string_view> features() const override;
  const orvane::shell::PluginUi& ui() const override;
  std::unique_ptr<orvane::bridge::Engine> make_engine(float sample_rate) const override;
};

/// The one product instance the entry point serves.
const GalleryPlugin& product();

}  // namespace gallery
