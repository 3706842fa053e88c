#pragma once
// One plug-in parameter: its host identity, its plain range, the knob taper and how its
// value reads as text. A product declares a constexpr table of these; the table index is
// the parameter's number inside the program and `id` is what hosts store.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvane::model {

/// The id of a ParamSpec that was given none; the shell refuses such a table.
inline constexpr uint32_t NO_PARAM_ID = 0xFFFFFFFFu;

/// What values a parameter takes and which labels name them.
struct ParamKind {
  enum class Tag : uint8_t { Continuous, Stepped, Toggle };
  Tag tag = Tag::Continuous;
  /// Stepped: the labels (may be empty). Toggle: the pair, or empty for "Off", "On".
  std::span<const std::string_view> labels{};

  static constexpr ParamKind continuous() { return {}; }
  static constexpr ParamKind stepped(std::span<const std::string_view> labels) {
    return {Tag::Stepped, labels};
  }
  static constexpr ParamKind toggle(std::span<const std::string_view> labels = {}) {
    return {Tag::Toggle, labels};
  }
  /// True for the kinds whose values are whole numbers.
  constexpr bool is_discrete() const { return tag != Tag::Continuous; }
};

/// How a knob position 0..1 maps onto the plain range.
struct Taper {
  enum class Tag : uint8_t { Linear, Bipolar, Skew, MirrorSkew };
  Tag tag = Tag::Linear;
  float centre = 0.0f;

  static constexpr Taper linear() { return {}; }
  static constexpr Taper bipolar() { return {Tag::Bipolar, 0.0f}; }
  static constexpr Taper skew(float centre) { return {Tag::Skew, centre}; }
  static constexpr Taper mirror_skew(float centre) { return {Tag::MirrorSkew, centre}; }
};

/// A display mapping: the stored value to the number shown, or its inverse.
using DisplayMap = float (*)(float);

/// One parameter of a product's static table.
struct ParamSpec {
  ParamKind kind{};
  Taper taper{};
  std::string_view name{};
  std::string_view unit{};
  DisplayMap to_display = nullptr;
  DisplayMap from_display = nullptr;
  float min = 0.0f;
  float max = 1.0f;
  float default_value = 0.0f;
  uint32_t id = NO_PARAM_ID;
  bool automatable = true;
  uint8_t decimals = 0;

  /// The value pulled into min..max; whole for labelled kinds. NaN stays NaN.
  float clamp(float value) const;
  /// Plain value to knob position 0..1 through the taper.
  float normalize(float value) const;
  /// Knob position to plain value through the taper.
  float denormalize(float position) const;
  /// The value as the user reads it: a label, or a number with its unit.
  std::string format(float value) const;
  /// Typed text back to a clamped plain value; nothing when it does not read as one.
  std::optional<float> parse(std::string_view text) const;
  /// The labels a Stepped or Toggle parameter shows (the default pair for a bare toggle).
  std::span<const std::string_view> labels() const;
};

}  // namespace orvane::model
