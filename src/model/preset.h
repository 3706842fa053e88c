#pragma once
// A preset: a name, parameter values by host id and a little descriptive text, carried
// as one line-oriented UTF-8 text wherever presets travel (user files, factory presets,
// libraries, imports). Reading is lenient, writing is canonical; nothing here touches
// the disk.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/param.h"

namespace orvane::model {

/// The only preset format number this build writes and reads.
inline constexpr uint32_t PRESET_FORMAT = 1;
/// The first line of every written preset.
inline constexpr std::string_view PRESET_HEADER = "# orvane preset";

/// One stored parameter value, addressed by the parameter's host id.
struct PresetValue {
  uint32_t id = 0;
  float value = 0.0f;
};

/// A parsed or captured preset.
struct Preset {
  /// Always present, possibly empty.
  std::string name;
  /// In capture or reading order; a repeated id stays in the list.
  std::vector<PresetValue> values;
  /// Display name of the product that wrote the preset.
  std::optional<std::string> product;
  /// Version of the product that wrote the preset.
  std::optional<std::string> version;
  /// Category, for browsing.
  std::optional<std::string> category;
  std::optional<std::string> author;
  /// Free text shown under the name.
  std::optional<std::string> comment;

  /// Reads a preset text; the first bad line (or a missing name) gives its message.
  static std::expected<Preset, std::string> parse(std::string_view text);
  /// The canonical text; `params` only supplies the value comments.
  std::string to_text(std::span<const ParamSpec> params) const;
  /// A preset named `name` holding `current[i]` under `params[i].id`, in table order.
  static Preset capture(std::string_view name, std::span<const ParamSpec> params, std::span<const float> current);
  /// One clamped value per parameter in table order; one without a stored value gets its default.
  std::vector<float> values_for(std::span<const ParamSpec> params) const;
};

/// A product's built-in preset: category, name and its preset text.
struct FactoryPreset {
  /// Category shown when browsing.
  std::string_view category;
  /// The preset's name.
  std::string_view name;
  /// Its text in the preset format.
  std::string_view text;
};

/// The text on one line: pieces between line breaks trimmed, empty ones dropped, joined by spaces.
std::string one_line(std::string_view text);

}  // namespace orvane::model
