#include "shell/plugin_definition.h"

#include "native/dir_store.h"

namespace orvane::shell {

std::unique_ptr<presets::PresetStore> OrvanePlugin::preset_store() const {
  const auto root = native::DirStore::default_for(ui().vendor, ui().name);
  if (!root) return nullptr;
  return std::make_unique<native::DirStore>(*root);
}

}  // namespace orvane::shell
