#include "editor/preset_session.h"

#include <fmt/format.h>

#include <algorithm>

namespace orvane::editor {

std::string quoted(std::string_view name) { return fmt::format("\u201c{}\u201d", name); }

std::string import_failed(std::string_view why) { return fmt::format("Couldn't import: {}", why); }

bool PresetSession::has_factory_category(std::string_view category) const {
  return store.has_value() &&
         std::ranges::any_of(factory, [&](const model::FactoryPreset& p) { return p.category == category; });
}

}  // namespace orvane::editor
