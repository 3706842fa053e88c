#include "shell/editor_parts.h"

#include <string>
#include <vector>

#include "bridge/native.h"

namespace orvane::shell {
namespace {

constexpr size_t RING_CAPACITY = 1024;

}  // namespace

EditorParts build_editor(const OrvanePlugin& product) {
  // Step 1: the bridge at the defaults.
  const PluginUi& ui = product.ui();
  std::vector<float> defaults;
  for (const auto& param_spec : ui.params) defaults.push_back(param_spec.default_value);
  auto [ui_end, engine_end] = bridge::bridge_with_frame(defaults, RING_CAPACITY, 0);

  // Step 2: the product's editor state over the editor end.
  auto editor = ui.state(std::make_unique<bridge::UiLink>(std::move(ui_end)));
  editor->preset().set_app_version(model::AppVersion{std::string(ui.name), std::string(ui.version)});

  // Step 3: user presets when a data directory can be found.
  if (auto store = product.preset_store()) editor->preset().attach_store(std::move(store), product.factory_presets());
  return {std::move(editor), Link(std::move(engine_end))};
}

}  // namespace orvane::shell
