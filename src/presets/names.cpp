#include "presets/names.h"

#include <algorithm>
#include <utility>

#include <utf8proc.h>

#include "base/ascii.h"
#include "base/utf8.h"
#include "model/unicode_text.h"

namespace orvane::presets {
namespace {

// A name becomes one file-system component, so anything that could split it, escape
// its directory or hide it is refused. Invalid UTF-8 is refused too: such a file could
// be written but would never be listed again.
bool forbidden_name(std::string_view name) {
  if (name.starts_with('.')) return true;
  bool forbidden = false;
  base::each_code_point(name, [&](int32_t cp, size_t, size_t) {
    forbidden = cp < 0 || cp == '/' || cp == '\\' || cp == ':' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    return !forbidden;
  });
  return forbidden;
}

std::string bad_name_message(std::string_view trimmed, std::string_view kind) {
  std::string message = "\"";
  message.append(trimmed).append("\" can't be a ").append(kind);
  message.append(" name (no / \\ : or leading dot)");
  return message;
}

// Shared by both name rules so that the folder messages name the folder exactly as
// typed: rewriting a preset message word by word would also rewrite the name inside it.
std::expected<std::string, std::string> checked_name(std::string_view name,
                                                     std::string_view kind) {
  const std::string_view trimmed = model::trim(name);
  if (trimmed.empty()) {
    return std::unexpected("a " + std::string(kind) + " needs a name");
  }
  if (forbidden_name(trimmed)) return std::unexpected(bad_name_message(trimmed, kind));
  return std::string(trimmed);
}

}  // namespace

std::expected<std::string, std::string> valid_name(std::string_view name) {
  return checked_name(name, "preset");
}

std::expected<std::string, std::string> valid_folder_name(std::string_view name) {
  auto trimmed = checked_name(name, "folder");
  if (trimmed && base::ascii_iequal(*trimmed, ROOT_FOLDER_NAME)) {
    return std::unexpected("\"" + *trimmed + "\" is the root's name; choose another");
  }
  return trimmed;
}

std::expected<PresetPath, std::string> valid_path(const PresetPath& path) {
  std::optional<std::string> folder;
  if (path.folder) {
    auto checked = valid_folder_name(*path.folder);
    if (!checked) return std::unexpected(std::move(checked.error()));
    folder = std::move(*checked);
  }
  auto name = valid_name(path.name);
  if (!name) return std::unexpected(std::move(name.error()));
  return PresetPath(std::move(folder), std::move(*name));
}

std::string lower_case(std::string_view text) {
  std::string lower;
  lower.reserve(text.size());
  base::each_code_point(text, [&](int32_t cp, size_t begin, size_t) {
    if (cp < 0) {
      lower.push_back(text[begin]);
    } else if (cp == 0x130) {
      // utf8proc gives the simple mapping; capital I with dot above is the one character
      // whose full mapping is longer: i followed by a combining dot above.
      lower.append("i\xCC\x87");
    } else {
      utf8proc_uint8_t encoded[4];
      const utf8proc_ssize_t n = utf8proc_encode_char(utf8proc_tolower(cp), encoded);
      lower.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
    }
    return true;
  });
  return lower;
}

void sort_names(std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& name : names) keyed.emplace_back(lower_case(name), std::move(name));
  // std::string compares as unsigned bytes, which is UTF-8 code point order.
  std::ranges::stable_sort(keyed);
  for (size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

bool is_import_file(std::string_view file_name) {
  const std::string lower = lower_case(file_name);
  return lower.ends_with(".preset") || lower.ends_with(".presetbank");
}

}  // namespace orvane::presets
