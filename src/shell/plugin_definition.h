#pragma once
// What a product hands the plug-in shells: its identity, its parameter table, its
// engine and (later) its editor definition. Each shell implements its format
// over this; a product only fills in its data.

#include <memory>
#include <span>
#include <string_view>

#include "bridge/engine.h"
#include "bridge/link.h"
#include "core/raster_source.h"
#include "editor/editor_state.h"
#include "model/param.h"

namespace orvane::shell {

/// The static record a product's editor and preset files are built from.
struct PluginUi {
  std::string_view vendor;
  std::string_view name;
  std::string_view version;
  std::span<const model::ParamSpec> params;
  /// Builds the editor state over the editor end of the engine bridge.
  std::unique_ptr<editor::EditorState> (*state)(std::unique_ptr<bridge::EngineLink> engine);
  /// The faceplate image each editor window draws from.
  std::unique_ptr<core::RasterSource> (*raster)();
};

/// A product plugged into the CLAP shell.
class OrvanePlugin {
 public:
  virtual ~OrvanePlugin() = default;
  /// Reverse-domain plug-in id, stored by hosts.
  virtual std::string_view id() const = 0;
  /// CLAP feature words, in the order the host should see them.
  virtual std::span<const std::string_view> features() const = 0;
  /// Vendor, name, version and parameter table.
  virtual const PluginUi& ui() const = 0;
  /// A fresh engine for one activation at the given sample rate.
  virtual std::unique_ptr<bridge::Engine> make_engine(float sample_rate) const = 0;
  /// The user preset store: by default the preset directory under the user's data home
  /// for (vendor, name); nothing when no data home can be found.
  virtual std::unique_ptr<presets::PresetStore> preset_store() const;
};

}  // namespace orvane::shell
