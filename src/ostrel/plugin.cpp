#include "ostrel/plugin.h"

#include "ostrel/editor_definition.h"
#include "ostrel/engine.h"
#include "ostrel/params.h"

namespace ostrel {
namespace {

constexpr std::string_view FEATURES[] = {"audio-effect", "distortion", "stereo"};

constexpr orvane::shell::PluginUi UI{
    .vendor = "Quenby Labs",
    .name = "Ostrel",
    .version = "0.3.1",
    .params = PARAMS,
    .state = state,
    .raster = faceplate_raster,
};

}  // namespace

std::string_view OstrelPlugin::id() const { return "labs.quenby.ostrel"; }
std::span<const std::string_view> OstrelPlugin::features() const { return FEATURES; }
const orvane::shell::PluginUi& OstrelPlugin::ui() const { return UI; }

std::unique_ptr<orvane::bridge::Engine> OstrelPlugin::make_engine(float sample_rate) const {
  return std::make_unique<OstrelEngine>(sample_rate);
}

const OstrelPlugin& product() {
  static const OstrelPlugin plugin;
  return plugin;
}

}  // namespace ostrel
