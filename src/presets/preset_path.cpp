/*
 * Formats a preset path with one allocation at most, checking neither of its parts.
 */
#include "presets/preset_path.h"

namespace orvane::presets {

std::string PresetPath::to_string() const {
  if (!folder) return name;
  std::string text;
  text.reserve(folder->size() + 1 + name.size());
  text.append(*folder).append("/").append(name);
  return text;
}

}  // namespace orvane::presets
