#include "host/typed_value.h"

#include <charconv>
#include <cmath>

namespace orvane::host {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What may follow a number as its unit: letters (any non-ASCII byte counts as one, for
// "µs"), "%" and spaces. Digits or punctuation there mean a number the plug-in would cut short.
bool is_unit(std::string_view rest) {
  for (const char c : rest) {
    const auto u = static_cast<unsigned char>(c);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0x80;
    if (!letter && c != '%' && !is_space(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<double> read_number(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::expected<std::optional<double>, std::string> read_typed_value(std::string_view text) {
  // Step 1: leading space and a plus sign, which from_chars does not take.
  std::string_view s = text;
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  if (s.size() > 1 && s[0] == '+' && (is_digit(s[1]) || s[1] == '.')) s.remove_prefix(1);

  // Step 2: the longest number at the start, exponent included.
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc::invalid_argument) return std::nullopt;  // a label
  if (ec == std::errc::result_out_of_range) return std::unexpected("is out of range");
  if (!std::isfinite(v)) return std::nullopt;  // "inf": the plug-in decides

  // Step 3: what follows must be nothing, or a unit that cannot be mistaken for more number.
  // A prefix reader stops before an exponent, so "6e-1dB" would be read as 6.
  const std::string_view number = s.substr(0, static_cast<size_t>(end - s.data()));
  const std::string_view rest = s.substr(number.size());
  if (rest.find_first_not_of(" \t") == std::string_view::npos) return v;
  const bool exponent = number.find_first_of("eE") != std::string_view::npos;
  if (exponent || rest.front() == 'e' || rest.front() == 'E' || !is_unit(rest)) return std::unexpected("is not a value");
  return std::nullopt;
}

}  // namespace orvane::host
