#pragma once
// Which presets the running product takes: its own, from the same major.minor series.
// Presets from other series may hold values this build would misread, so importing one
// is refused with a sentence that says why.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::model {

/// The (major, minor) of a major.minor.patch text; nothing when it has no such start.
std::optional<std::pair<uint64_t, uint64_t>> major_minor(std::string_view text);

/// The running product's display name and its major.minor.patch version.
struct AppVersion {
  /// Display name, e.g. "Ostrel".
  std::string product;
  /// Version, e.g. "0.3.1".
  std::string version;

  /// Accepts a preset's product and version, or says why not.
  std::expected<void, std::string> accepts(const std::optional<std::string>& preset_product,
                                           const std::optional<std::string>& preset_version) const;
};

}  // namespace orvane::model
