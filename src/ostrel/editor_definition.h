#pragma once
// Ostrel's editor definition: binds the faceplate's eleven controls to the ten
// parameters and builds the editor state over the engine link.

#include <memory>

#include "bridge/link.h"
#include "core/raster_source.h"
#include "editor/editor_state.h"

namespace ostrel {

/// The product's editor state over `engine`, the editor end of the engine bridge.
std::unique_ptr<orvane::editor::EditorState> state(std::unique_ptr<orvane::bridge::EngineLink> engine);

/// The faceplate image an editor window draws from.
std::unique_ptr<orvane::core::RasterSource> faceplate_raster();

}  // namespace ostrel
