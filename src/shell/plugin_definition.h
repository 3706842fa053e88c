#pragma once
// What a product hands the plug-in shells: its identity, its parameter table, its
// engine and (later) its editor definition. Each shell implements its format
// over this; a product only fills in its data.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "bridge/engine.h"
#include "bridge/link.h"
#include "core/raster_source.h"
#include "editor/editor_state.h"
#include "model/param.h"
#include "model/preset.h"

namespace orvane::shell {

/// A slot of a controller page that holds no parameter.
inline constexpr uint32_t EMPTY_SLOT = UINT32_MAX;

/// One page of a hardware controller's eight knobs: table indices in knob order.
struct RemotePage {
  std::string_view name;
  /// Every slot written out, EMPTY_SLOT where the page has nothing to offer.
  std::array<uint32_t, 8> params;
};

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
  /// The pages a host offers its controllers, in the order it should step through them.
  std::span<const RemotePage> remote_pages{};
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
  /// The built-in presets the editor lists and a host's preset browser finds; none by default.
  virtual std::span<const model::FactoryPreset> factory_presets() const { return {}; }
};

}  // namespace orvane::shell
