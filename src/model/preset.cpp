/*
 * Converts presets between their text form, the in-memory structure and a product's parameter
 * table. Reading collects values by id without consulting a table, so ids and ranges are not
 * checked until the values are laid out for a particular product. Writing flattens descriptive
 * text to single lines so that each field can be read back from one line. Capturing goes the other
 * way, pairing a table's ids with the current values.
 */
#include "model/preset.h"

#include <fmt/format.h>

#include <algorithm>

#include "model/preset_number.h"
#include "model/unicode_text.h"

namespace orvane::model {
namespace {

// The keys whose whole value is text: "#" in them is part of the text, not a comment.
std::optional<std::string>* text_field(Preset& preset, std::string_view key, bool& is_name) {
  // The name is a plain string and not an optional, so it cannot be returned as a pointer here;
  // the flag tells the caller to store it itself.
  is_name = key == "name";
  if (is_name) return nullptr;
  if (key == "product") return &preset.product;
  if (key == "version") return &preset.version;
  if (key == "category") return &preset.category;
  if (key == "author") return &preset.author;
  if (key == "comment") return &preset.comment;
  return nullptr;
}

void append_key(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += " = ";
  out += value;
  out += '\n';
}

void append_optional(std::string& out, std::string_view key, const std::optional<std::string>& field) {
  if (!field) return;
  const std::string flat = one_line(*field);
  // A field that is blank after flattening is left out, so it reads back as absent and not as
  // empty.
  if (!flat.empty()) append_key(out, key, flat);
}

}  // namespace

std::string one_line(std::string_view text) {
  std::string out;
  while (true) {
    const size_t cut = text.find_first_of("\r\n");
    // When no break is left, `cut` is npos and substr takes the whole remainder. A CRLF pair
    // yields an empty piece between its two characters, which is dropped.
    const std::string_view piece = trim(text.substr(0, cut));
    if (!piece.empty()) {
      if (!out.empty()) out += ' ';
      out += piece;
    }
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return out;
}

std::expected<Preset, std::string> Preset::parse(std::string_view text) {
  Preset preset;
  bool named = false;
  auto read = each_line(skip_bom(text), [&](size_t number, std::string_view line) -> std::expected<void, std::string> {
    // Everything from the first "#" is ignored, which also makes the written header line read as
    // blank.
    const std::string_view content = trim(line.substr(0, line.find('#')));
    if (content.empty()) return {};
    const size_t eq = content.find('=');
    if (eq == std::string_view::npos) {
      return std::unexpected(fmt::format("line {}: expected `key = value`, found \"{}\"", number, content));
    }
    const std::string_view key = trim(content.substr(0, eq));
    const std::string_view value = trim(content.substr(eq + 1));

    bool is_name = false;
    std::optional<std::string>* field = text_field(preset, key, is_name);
    if (is_name || field) {
      // The comment cut above must not shorten text values, so take them from the raw line.
      const std::string whole(trim(line.substr(line.find('=') + 1)));
      if (is_name) {
        preset.name = whole;
        // Set even when the value is empty: `name =` is valid, whereas having no name line at all
        // is an error.
        named = true;
      } else {
        *field = whole;
      }
      return {};
    }
    if (key == "format") {
      // An unreadable number gives an empty optional, which also compares unequal and is refused.
      // A text without any format line is accepted.
      if (read_u32(value) != PRESET_FORMAT) {
        return std::unexpected(fmt::format(
            "line {}: preset format \"{}\" is not supported (this build reads format {})", number, value,
            PRESET_FORMAT));
      }
      return {};
    }
    // Text keys such as `product` were handled above, so a key starting with "p" must now be
    // digits after it: `p12` gives id 12, while a bare `p` is unknown.
    const std::optional<uint32_t> id = key.starts_with('p') ? read_u32(key.substr(1)) : std::nullopt;
    if (!id) {
      return std::unexpected(fmt::format(
          "line {}: unknown key \"{}\" (expected `format`, `product`, `version`, `name`, `category`, `author`, "
          "`comment` or `p<id>`)",
          number, key));
    }
    const std::optional<float> number_value = read_float(value);
    if (!number_value) return std::unexpected(fmt::format("line {}: \"{}\" is not a number", number, value));
    preset.values.push_back({*id, *number_value});
    return {};
  });
  if (!read) return std::unexpected(std::move(read.error()));
  if (!named) return std::unexpected(std::string("no `name = ...` line"));
  return preset;
}

std::string Preset::to_text(std::span<const ParamSpec> params) const {
  std::string out;
  out += PRESET_HEADER;
  out += '\n';
  append_key(out, "format", fmt::format("{}", PRESET_FORMAT));
  append_optional(out, "product", product);
  append_optional(out, "version", version);
  // The name is written even when empty, because reading fails without its line.
  append_key(out, "name", one_line(name));
  append_optional(out, "category", category);
  append_optional(out, "author", author);
  append_optional(out, "comment", comment);
  for (const PresetValue& v : values) {
    out += 'p';
    out += fmt::format("{}", v.id);
    out += " = ";
    out += write_float(v.value);
    // The table serves just the trailing comment; a value whose id is not in it is still written,
    // so it survives a round trip.
    const auto param = std::ranges::find(params, v.id, &ParamSpec::id);
    if (param != params.end()) {
      out += "  # ";
      out += param->name;
      if (param->kind.is_discrete()) {
        out += ": ";
        out += param->format(v.value);
      }
    }
    out += '\n';
  }
  return out;
}

Preset Preset::capture(std::string_view name, std::span<const ParamSpec> params, std::span<const float> current) {
  Preset preset;
  preset.name = std::string(name);
  // Spans of unequal length are cut to the shorter one, so neither is read past its end.
  const size_t count = std::min(params.size(), current.size());
  preset.values.reserve(count);
  for (size_t i = 0; i < count; ++i) preset.values.push_back({params[i].id, current[i]});
  return preset;
}

std::vector<float> Preset::values_for(std::span<const ParamSpec> params) const {
  std::vector<float> out;
  out.reserve(params.size());
  for (const ParamSpec& param : params) {
    // The search returns the first match, so with a repeated id the earliest stored value wins.
    // Stored ids that the table lacks are ignored.
    const auto found = std::ranges::find(values, param.id, &PresetValue::id);
    out.push_back(found == values.end() ? param.default_value : param.clamp(found->value));
  }
  return out;
}

}  // namespace orvane::model
