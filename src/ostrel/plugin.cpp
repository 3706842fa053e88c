#include "ostrel/plugin.h"

#include "ostrel/editor_definition.h"
#include "ostrel/engine.h"
#include "ostrel/factory_presets.h"
#include "ostrel/params.h"

namespace ostrel {
namespace {

constexpr std::string_view FEATURES[] = {"audio-effect", "distortion", "stereo"};

using orvane::shell::EMPTY_SLOT;

// The sound first, in the order of the faceplate; the level stage on a page of its own.
constexpr orvane::shell::RemotePage REMOTE_PAGES[] = {
    {"Crush",
     {index(Param::BitDepth), index(Param::Gamma), index(Param::Smoothing), index(Param::CrushMode),
      index(Param::Gain), index(Param::Mix), index(Param::Stereo), index(Param::AutoGain)}},
    {"Auto Gain",
     {index(Param::AutoGain), index(Param::Detect), index(Param::Decay), index(Param::Gain), index(Param::Mix),
      EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT}},
};
static_assert([] {
  for (const auto& page : REMOTE_PAGES) {
    for (uint32_t slot : page.params) {
      if (slot != EMPTY_SLOT && slot >= PARAMS.size()) return false;
    }
  }
  return true;
}(), "every controller slot names a parameter of the table");

constexpr orvane::shell::PluginUi UI{
    .vendor = "Quenby Labs",
    .name = "Ostrel",
    .version = "0.3.1",
    .params = PARAMS,
    .state = state,
    .raster = faceplate_raster,
    .remote_pages = REMOTE_PAGES,
};

}  // namespace

std::string_view OstrelPlugin::id() const { return "labs.quenby.ostrel"; }
std::span<const std::string_view> OstrelPlugin::features() const { return FEATURES; }
const orvane::shell::PluginUi& OstrelPlugin::ui() const { return UI; }
std::span<const orvane::model::FactoryPreset> OstrelPlugin::factory_presets() const { return FACTORY_PRESETS; }

// The caller owns the new engine, which runs the default crush kernel.
std::unique_ptr<orvane::bridge::Engine> OstrelPlugin::make_engine(float sample_rate) const {
  return std::make_unique<OstrelEngine>(sample_rate);
}

const OstrelPlugin& product() {
  // Constructed on the first call, safely even from several threads; later calls return the same
  // object.
  static const OstrelPlugin plugin;
  return plugin;
}

}  // namespace ostrel
