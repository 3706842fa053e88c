/*
 * Converts a parameter's plain value to and from a knob position and display text. denormalize and
 * normalize follow the same taper in opposite directions, so a change to one curve needs the
 * matching change in the other. Both pass values through settle, which clamps them and rounds
 * discrete kinds. The text side tries labels before numbers, and bad bounds stop the program
 * before a conversion starts.
 */
#include "model/param.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/ascii.h"
#include "base/fatal.h"
#include "model/unicode_text.h"

namespace orvane::model {
namespace {

constexpr std::string_view DEFAULT_TOGGLE_LABELS[] = {"Off", "On"};

void check_bounds(const ParamSpec& param_spec) {
  // The negated comparison also catches NaN bounds. Equal bounds pass, so normalize has to handle
  // an empty range itself.
  if (!(param_spec.min <= param_spec.max)) {
    base::fatal("ParamSpec \"" + std::string(param_spec.name) + "\" has min > max (or a NaN bound). Fix the param table");
  }
}

float clamp_to(float v, float lo, float hi) {
  // fmax and fmin would replace a NaN with a bound. Passing it on lets Edit::store ignore it and
  // keep the old value.
  if (std::isnan(v)) return v;
  return std::fmin(std::fmax(v, lo), hi);
}

// Clamped to lo..hi and made whole for the labelled kinds.
float settle(const ParamSpec& s, float v) {
  v = clamp_to(v, s.min, s.max);
  return s.kind.is_discrete() ? std::round(v) : v;
}

bool geometric_skew(const ParamSpec& s) {
  const float c = s.taper.centre;
  // These limits keep both ratios, centre to min and max to centre, above 1, so the logarithms
  // normalize divides by are positive.
  return s.min > 0.0f && s.min < c && c < s.max;
}

bool mirror_applies(const ParamSpec& s) {
  const float c = s.taper.centre;
  // A positive centre below half of max makes r greater than 1, so k and log(r) are positive and
  // the curve rises.
  return c < 0.5f * s.max && s.max > 0.0f && c > 0.0f;
}

// The exponential skew's constants: r = hi/c - 1 and k = c/(r - 1).
struct ExpSkew {
  float r;
  float k;
};
// Makes k * (r^(2p) - 1) give 0 at p = 0, the centre at 0.5 and max at 1. With centre 2 and max
// 10, r is 4 and k is 2/3: p = 0.5 gives 2/3 * 3 = 2, and p = 1 gives 2/3 * 15 = 10.
ExpSkew exp_skew(const ParamSpec& s) {
  const float r = s.max / s.taper.centre - 1.0f;
  return {r, s.taper.centre / (r - 1.0f)};
}


// Saturating float to label index; negative and NaN give 0.
size_t label_index(float v) {
  if (!(v > 0.0f)) return 0;
  // Casting a float beyond the integer type's range is undefined, so huge values and infinity stop
  // here.
  if (v >= static_cast<float>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<size_t>(v);
}

// Reads "[+-]digits[.digits]" with at least one digit and at most one point.
std::optional<float> read_decimal(std::string_view prefix) {
  bool negative = false;
  std::string_view body = prefix;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  size_t digits = 0;
  size_t points = 0;
  for (char c : body) (c == '.' ? points : digits) += 1;
  if (digits == 0 || points > 1) return std::nullopt;
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    value = std::numeric_limits<float>::infinity();
  } else if (ec != std::errc() || end != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::span<const std::string_view> ParamSpec::labels() const {
  if (kind.tag == ParamKind::Tag::Toggle && kind.labels.empty()) return DEFAULT_TOGGLE_LABELS;
  return kind.labels;
}

float ParamSpec::clamp(float value) const {
  check_bounds(*this);
  return settle(*this, value);
}

float ParamSpec::denormalize(float p) const {
  check_bounds(*this);
  p = clamp_to(p, 0.0f, 1.0f);
  const float lo = min;
  const float hi = max;
  const float c = taper.centre;
  const float linear = (hi - lo) * p + lo;
  float result = linear;
  switch (taper.tag) {
    case Taper::Tag::Linear:
    case Taper::Tag::Bipolar:
      break;
    case Taper::Tag::Skew:
      if (geometric_skew(*this)) {
        // Two geometric curves meet at the centre. With min 1, centre 4 and max 100, p = 0.25
        // gives 1 * 4^0.5 = 2 and p = 0.75 gives 4 * 25^0.5 = 20.
        result = p <= 0.5f ? lo * std::pow(c / lo, 2.0f * p) : c * std::pow(hi / c, 2.0f * p - 1.0f);
      } else {
        const auto [r, k] = exp_skew(*this);
        result = k * (std::exp(2.0f * std::log(r) * p) - 1.0f);
      }
      break;
    case Taper::Tag::MirrorSkew:
      if (mirror_applies(*this)) {
        const auto [r, k] = exp_skew(*this);
        // The distance from the middle drives one curve for both signs. With centre 2 and max 10,
        // p = 0.75 and p = 0.25 both give t = 0.5, hence 2 and -2 before settle.
        const float t = std::fabs(2.0f * p - 1.0f);
        float m = k * (std::exp(2.0f * std::log(r) * t) - 1.0f);
        if (std::isnan(m) || m > hi) m = hi;
        result = p < 0.5f ? -m : m;
      }
      break;
  }
  return settle(*this, result);
}

float ParamSpec::normalize(float value) const {
  check_bounds(*this);
  const float lo = min;
  const float hi = max;
  // With equal bounds the division below would be by zero.
  if (hi - lo <= 0.0f) return 0.0f;
  const float v = settle(*this, value);
  const float c = taper.centre;
  const float linear = clamp_to((v - lo) / (hi - lo), 0.0f, 1.0f);
  switch (taper.tag) {
    case Taper::Tag::Linear:
    case Taper::Tag::Bipolar:
      return linear;
    case Taper::Tag::Skew:
      if (geometric_skew(*this)) {
        return v <= c ? 0.5f * std::log(v / lo) / std::log(c / lo)
                      : 0.5f * std::log(v / c) / std::log(hi / c) + 0.5f;
      } else {
        const auto [r, k] = exp_skew(*this);
        return clamp_to(std::log(v / k + 1.0f) / (2.0f * std::log(r)), 0.0f, 1.0f);
      }
    case Taper::Tag::MirrorSkew:
      if (mirror_applies(*this)) {
        const auto [r, k] = exp_skew(*this);
        // Halved because each side of the middle covers half the travel; the sign of v then picks
        // the side.
        const float h = 0.5f * clamp_to(std::log(std::fabs(v) / k + 1.0f) / (2.0f * std::log(r)), 0.0f, 1.0f);
        return v < 0.0f ? 0.5f - h : 0.5f + h;
      }
      return linear;
  }
  return linear;
}

std::string ParamSpec::format(float value) const {
  check_bounds(*this);
  if (kind.is_discrete()) {
    const auto names = labels();
    // The plain value itself is the label index: 1.6 settles to 2 and shows the third label. An
    // index past the list is printed as a number.
    const size_t i = label_index(clamp(value));
    if (i < names.size()) return std::string(names[i]);
  }
  const float shown = to_display ? to_display(clamp(value)) : value;
  char digits[64];
  // printf's %f gives the exact float's digits rounded to the precision, as users expect.
  const int n = std::snprintf(digits, sizeof digits, "%.*f", static_cast<int>(decimals), static_cast<double>(shown));
  std::string text = n < 0 ? std::string() : std::string(digits, std::min<size_t>(static_cast<size_t>(n), sizeof digits - 1));
  if (static_cast<size_t>(n) >= sizeof digits) {
    // Huge numbers (1e38 with many decimals) do not fit the stack buffer; print again to size.
    text.resize(static_cast<size_t>(n));
    // The extra byte is for the terminator, which lands on the string's own closing null.
    std::snprintf(text.data(), text.size() + 1, "%.*f", static_cast<int>(decimals), static_cast<double>(shown));
  }
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

std::optional<float> ParamSpec::parse(std::string_view text) const {
  check_bounds(*this);
  // Step 1: labels, on the fully trimmed text.
  const std::string_view trimmed = trim(text);
  // Labels win over numbers: with stepped labels "4" and "8", typing "8" gives index 1, not the
  // value 8.
  if ((kind.tag == ParamKind::Tag::Stepped && !kind.labels.empty()) || kind.tag == ParamKind::Tag::Toggle) {
    const auto names = labels();
    for (size_t i = 0; i < names.size(); ++i) {
      if (base::ascii_iequal(trimmed, names[i])) return static_cast<float>(i);
    }
  }

  // Step 2: the longest number-like prefix; anything after it (a unit, "%") is ignored.
  const std::string_view rest = trim_start(text);
  size_t len = 0;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) len = 1;
  while (len < rest.size() && ((rest[len] >= '0' && rest[len] <= '9') || rest[len] == '.')) ++len;
  const std::string_view prefix = rest.substr(0, len);
  std::optional<float> value = read_decimal(prefix);

  // Step 3: "inf" is only meaningful through a display mapping (its floor makes it finite).
  if (!value || !std::isfinite(*value)) {
    if (!to_display) return std::nullopt;
    // For "-inf dB" the prefix is just "-", and the three characters after it are compared here.
    if (!base::ascii_iequal(rest.substr(len, 3), "inf")) return std::nullopt;
    if (prefix.empty() || prefix == "+") {
      value = std::numeric_limits<float>::infinity();
    } else if (prefix == "-") {
      value = -std::numeric_limits<float>::infinity();
    } else {
      return std::nullopt;
    }
  }

  // Step 4: typed numbers are in display units.
  float v = *value;
  if (kind.tag == ParamKind::Tag::Continuous && from_display) v = from_display(v);
  // An infinity that from_display did not make finite is refused rather than clamped to a bound.
  if (!std::isfinite(v)) return std::nullopt;
  return clamp(v);
}

}  // namespace orvane::model
