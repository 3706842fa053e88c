#include "editor/preset_session.h"

namespace orvane::editor {

bool PresetSession::has_factory_category(std::string_view) const {
  // No factory list is attached until a product hands one over with its store.
  return false;
}

}  // namespace orvane::editor
