/*
 * Decides whether a preset fits the running product by comparing the product names, ignoring ASCII
 * case, and then the first two version numbers. Both version texts go through the same parser, but
 * a bad one in the preset is a refusal with a reason, while a bad one in the product itself is
 * fatal.
 */
#include "model/preset_version.h"

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/fatal.h"
#include "model/unicode_text.h"

namespace orvane::model {
namespace {

// A piece of one or more ASCII digits that fits in 64 bits.
std::optional<uint64_t> read_u64(std::string_view piece) {
  if (piece.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap silently: after
    // 1844674407370955161 a digit 5 still fits, a 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<std::pair<uint64_t, uint64_t>> major_minor(std::string_view text) {
  text = trim(text);
  uint64_t numbers[3] = {};
  std::optional<std::string_view> rest = text;
  for (uint64_t& number : numbers) {
    // A missing piece (the text ran out after the first or second) fails like a bad one.
    if (!rest) return std::nullopt;
    // "1.2.3-beta" gives 1, 2 and 3, and what follows the third cut is never read. "1.2" and
    // "1.2." both fail, so the patch number must be valid although it is not returned.
    const size_t cut = rest->find_first_of(".+-");
    const auto value = read_u64(rest->substr(0, cut));
    if (!value) return std::nullopt;
    number = *value;
    rest = cut == std::string_view::npos ? std::nullopt : std::optional(rest->substr(cut + 1));
  }
  return std::pair{numbers[0], numbers[1]};
}

std::expected<void, std::string> AppVersion::accepts(const std::optional<std::string>& preset_product,
                                                     const std::optional<std::string>& preset_version) const {
  if (preset_product) {
    const std::string_view named = trim(*preset_product);
    if (!base::ascii_iequal(named, product)) {
      return std::unexpected(fmt::format("it is a {} preset, not {}", named, product));
    }
  }
  // A preset without a version counts as 0.1.0, so only a 0.1.x product takes it.
  const std::string_view version_text = preset_version ? trim(*preset_version) : std::string_view("0.1.0");
  const auto theirs = major_minor(version_text);
  if (!theirs) return std::unexpected(fmt::format("its version \u201c{}\u201d isn't major.minor.patch", version_text));
  const auto ours = major_minor(version);
  if (!ours) base::fatal("AppVersion::version \"" + version + "\" must be major.minor.patch; fix the product's version");
  if (*theirs == *ours) return {};
  return std::unexpected(fmt::format("it was made by {} {}; this is {}, which reads {}.{}.x", product, version_text,
                                     version, ours->first, ours->second));
}

}  // namespace orvane::model
