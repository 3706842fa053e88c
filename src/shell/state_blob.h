#pragma once
// The bytes a host keeps in its project for one instance: every parameter value by host id,
// the editor zoom and the editor's own key/value entries. Blobs come back from disk, from
// older builds and from other products, so decoding trusts nothing in them.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shell/param_ids.h"
#include "model/param.h"
#include "model/ui_entry.h"

namespace orvane::shell {

/// The format version `encode` writes; `decode` also reads every older one down to 1.
inline constexpr uint32_t STATE_VERSION = 3;
/// The most bytes a key or a value keeps; longer texts are cut at a character boundary.
inline constexpr size_t MAX_ENTRY_TEXT = 65535;

/// Why `decode` refused a blob.
struct DecodeError {
  /// The kinds of refusal.
  enum class Kind : uint8_t { BadMagic, UnsupportedVersion, Truncated };
  /// Which refusal.
  Kind kind;
  /// The version the blob claims; set for UnsupportedVersion only.
  uint32_t version = 0;

  /// The sentence for the detail line on standard error.
  std::string text() const;
  /// Same kind and version.
  bool operator==(const DecodeError&) const = default;
};

/// What a load applies: a complete value set and the optional parts the blob carried.
struct DecodedState {
  /// The version the blob was written with.
  uint32_t version = 0;
  /// One value per table index: the blob's finite value for that id, else the table default.
  std::vector<float> values;
  /// The stored zoom snapped to a zoom step; absent before version 2 and when not finite.
  std::optional<float> zoom;
  /// The editor entries; absent before version 3, whose blobs have no entry block.
  std::optional<std::vector<model::UiEntry>> entries;
};

/// The version-3 blob of one value per table entry, the zoom and the editor entries.
std::vector<uint8_t> encode(std::span<const model::ParamSpec> table, std::span<const float> values,
                            std::span<const model::UiEntry> entries, float zoom);

/// Reads a blob of version 1 to 3; ids that `ids` lacks are skipped. Never reads past bytes.
std::expected<DecodedState, DecodeError> decode(std::span<const uint8_t> bytes,
                                                std::span<const model::ParamSpec> table, const ParamIds& ids);

/// Reads the entry block that starts at offset; invalid UTF-8 becomes U+FFFD.
std::expected<std::vector<model::UiEntry>, DecodeError> decode_ui(std::span<const uint8_t> bytes, size_t offset);

}  // namespace orvane::shell
