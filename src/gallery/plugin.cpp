#include "gallery/plugin.h"

#include "gallery/editor_definition.h"
#include "gallery/engine.h"
#include "gallery/faceplate.h"
#include "gallery/params.h"

namespace gallery {
namespace {

constexpr std::string_view FEATURES[] = {"audio-effect", "utility", "stereo"};

constexpr orvane::shell::PluginUi UI{
    .vendor = "Quenby Labs",
    .name = "Orvane Gallery",
    .version = "0.3.1",
    .params = PARAMS,
    .state = state,
    .raster = faceplate_raster,
};

}  // namespace

std::string_view GalleryPlugin::id() const { return "labs.quenby.orvane-gallery"; }
std::span<const std::string_view> GalleryPlugin::features() const { return FEATURES; }
const orvane::shell::PluginUi& GalleryPlugin::ui() const { return UI; }

std::unique_ptr<orvane::bridge::Engine> GalleryPlugin::make_engine(float sample_rate) const {
  return std::make_unique<GalleryEngine>(sample_rate);
}

const GalleryPlugin& product() {
  // Built on the first call, once even if threads race; later calls return the same object.
  static const GalleryPlugin plugin;
  return plugin;
}

}  // namespace gallery
