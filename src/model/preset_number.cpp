/*
 * Reads and writes the numbers of the preset text independently of the locale. Reading accepts a
 * number only if the whole text fits the syntax, and reports anything else as an empty optional.
 * Floats too large or too small to represent become infinities or zeros instead of errors. Writing
 * expands the shortest exact digits into plain decimal notation, without an exponent, which the
 * reader accepts again.
 */
#include "model/preset_number.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "base/ascii.h"

namespace orvane::model {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }


// The decimal exponent of the leading non-zero digit of a checked decimal text; only its
// sign matters, so the exponent's own digits saturate instead of overflowing.
int64_t leading_exponent(std::string_view mantissa, std::string_view exponent) {
  constexpr int64_t LIMIT = int64_t{1} << 40;
  int64_t exp = 0;
  bool negative = false;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    negative = exponent[0] == '-';
    exponent.remove_prefix(1);
  }
  // Capping after each digit keeps the next multiplication by ten well inside int64_t.
  for (char c : exponent) exp = std::min(exp * 10 + (c - '0'), LIMIT);
  if (negative) exp = -exp;
  const size_t point = mantissa.find('.');
  const int64_t before_point = static_cast<int64_t>(point == std::string_view::npos ? mantissa.size() : point);
  int64_t seen = 0;
  for (char c : mantissa) {
    if (c == '.') continue;
    // For "0.00123e5", `before_point` is 1 and three zeros have been seen, so the result is 1 - 3
    // - 1 + 5 = 2, matching 1.23e2.
    if (c != '0') return before_point - seen - 1 + exp;
    ++seen;
  }
  // A mantissa of zeros alone has no leading digit; the lowest value puts it on the zero side of
  // the caller's test.
  return std::numeric_limits<int64_t>::min();
}

}  // namespace

std::optional<uint32_t> read_u32(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checked after every digit, so `value` is at most 4294967295 before the next multiplication
    // and the 64-bit arithmetic cannot overflow, however long the text is.
    if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

std::optional<float> read_float(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    // The sign is removed first because from_chars does not accept a leading "+". A second sign
    // then fails the digit check below.
    text.remove_prefix(1);
  }
  if (base::ascii_iequal(text, "inf") || base::ascii_iequal(text, "infinity")) {
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  }
  if (base::ascii_iequal(text, "nan")) return std::numeric_limits<float>::quiet_NaN();

  // Step 1: check the whole syntax here; from_chars alone would also take "nan(x)" or hex.
  size_t at = 0;
  size_t digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      ++digits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // "5." and ".5" each have a digit and pass; an empty text or a lone "." does not.
  if (digits == 0) return std::nullopt;
  const std::string_view mantissa = text.substr(0, at);
  std::string_view exponent;
  if (at < text.size()) {
    if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
    exponent = text.substr(at + 1);
    std::string_view exp_digits = exponent;
    if (!exp_digits.empty() && (exp_digits[0] == '+' || exp_digits[0] == '-')) exp_digits.remove_prefix(1);
    if (exp_digits.empty()) return std::nullopt;
    for (char c : exp_digits) {
      if (!is_digit(c)) return std::nullopt;
    }
  }

  // Step 2: the correctly rounded float; out of range is an infinity or a zero by magnitude.
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves `value` untouched when out of range and does not say which way it went.
    // The leading exponent decides: "1e39" gives 39 and becomes infinity, "1e-60" gives -60 and
    // becomes zero.
    value = leading_exponent(mantissa, exponent) >= 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  // Negating at the end also keeps the sign of zero, so "-0" reads as negative zero.
  return negative ? -value : value;
}

std::string write_float(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0.0f ? "-inf" : "inf";

  // Step 1: the shortest round-tripping digits and their exponent, e.g. "3.4028235e+38".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view exp_text = sci.substr(e + 1);
  const bool exp_negative = exp_text[0] == '-';
  // from_chars would refuse the "+" that to_chars writes, so the sign is stripped here and applied
  // afterwards.
  if (exp_text[0] == '+' || exp_text[0] == '-') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  if (exp_negative) exponent = -exponent;

  // Step 2: lay the digits out around the decimal point, padding with zeros.
  std::string text = std::signbit(value) ? "-" : "";
  const int integer_digits = exponent + 1;
  const int count = static_cast<int>(digits.size());
  // 0.05 arrives as digits "5" with exponent -2, so `integer_digits` is -1 and one zero goes
  // between "0." and the 5.
  if (integer_digits <= 0) {
    text += "0.";
    text.append(static_cast<size_t>(-integer_digits), '0');
    text += digits;
  } else if (integer_digits >= count) {
    // 1500 arrives as "15" with exponent 3: four integer digits are needed, so two zeros are
    // appended and no point is written.
    text += digits;
    text.append(static_cast<size_t>(integer_digits - count), '0');
  } else {
    // 12.5 arrives as "125" with exponent 1, so the point goes after the first two digits.
    text += digits.substr(0, static_cast<size_t>(integer_digits));
    text += '.';
    text += digits.substr(static_cast<size_t>(integer_digits));
  }
  return text;
}

}  // namespace orvane::model
