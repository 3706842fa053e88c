#pragma once
// The two number syntaxes of preset and library texts: unsigned ids and versions, and
// plain values. Values are written so that reading them back gives the same float bits
// (NaN aside, which has one spelling), and without exponents so people can edit them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::model {

/// An optional single "+" and ASCII digits up to 4294967295; nothing for anything else.
std::optional<uint32_t> read_u32(std::string_view text);
/// A decimal or inf/infinity/nan word, rounded to the nearest float; nothing otherwise.
std::optional<float> read_float(std::string_view text);
/// The shortest positional decimal that reads back as `value`; "NaN", "inf", "-inf".
std::string write_float(float value);

}  // namespace orvane::model
