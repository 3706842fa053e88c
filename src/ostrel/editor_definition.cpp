#include "ostrel/editor_definition.h"

#include "core/raster/embedded_raster.h"
#include "marl/ui/crush_view.h"
#include "ostrel/bindings.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"

namespace ostrel {
namespace {

// The display reads the seven parameters that shape the sound and draws in the shades of
// the green liquid-crystal window printed in the artwork behind it.
constexpr marl::ui::CrushViewSettings CRUSH_VIEW{
    .parameter_indices = {index(Param::Gain), index(Param::AutoGain), index(Param::Gamma),
                          index(Param::BitDepth), index(Param::Smoothing), index(Param::CrushMode),
                          index(Param::Mix)},
    .dry_alpha = 0.3f,
    .wet_width = 1.5f,
    .inset = 5.0f,
    .background = {169, 184, 114},
    .midline = {142, 156, 92},
    .dry_colour = {60, 71, 44},
    .wet_colour = {27, 34, 20},
};

}  // namespace

std::unique_ptr<orvane::editor::EditorState> state(std::unique_ptr<orvane::bridge::EngineLink> engine) {
  auto editor = std::make_unique<orvane::editor::EditorState>(faceplate::LAYOUT, PARAMS, bindings(), std::move(engine));
  editor->set_widget(faceplate::id(faceplate::ControlSlot::Display), [](const orvane::editor::EditorState&) {
    return std::make_unique<marl::ui::CrushView>(CRUSH_VIEW);
  });
  return editor;
}

std::unique_ptr<orvane::core::RasterSource> faceplate_raster() {
  // The faceplate covers the whole window; the background only shows if an image were
  // missing, in the host's dark grey rather than a flash of black.
  return std::make_unique<orvane::core::EmbeddedRaster>(faceplate::FACEPLATE, orvane::core::Rgba::of(32, 32, 36));
}

}  // namespace ostrel
