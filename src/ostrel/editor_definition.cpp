#include "ostrel/editor_definition.h"

#include "ostrel/bindings.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"

namespace ostrel {

std::unique_ptr<orvane::editor::EditorState> state(std::unique_ptr<orvane::bridge::EngineLink> engine) {
  return std::make_unique<orvane::editor::EditorState>(faceplate::LAYOUT, PARAMS, bindings(), std::move(engine));
}

}  // namespace ostrel
