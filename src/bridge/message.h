#pragma once
// The 12-byte record the editor posts to the audio side. Its layout is fixed
// (little-endian: kind, page group, index or page number, value bits) so that a
// message is copied through the ring as plain bytes.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "bridge/words.h"

namespace orvane::bridge {

/// What an `EngineMessage` says.
enum class MessageKind : uint16_t {
  Value = 0,         ///< The editor set parameter `index` to a value.
  Begin = 1,         ///< A gesture begins on parameter `index`.
  End = 2,           ///< The gesture on parameter `index` ends.
  Page = 3,          ///< The editor shows page `page_number()` of page group `group`.
  PresetMarker = 4,  ///< A preset is about to be applied.
  Stop = 5,          ///< The consumer stops draining at this message.
};

/// One editor-to-audio message; fields a kind does not use carry no meaning.
struct EngineMessage {
  /// What the message says.
  MessageKind kind;
  /// `Page`: the page group.
  uint16_t group;
  /// `Value`, `Begin`, `End`: the parameter index; `Page`: the page number in the low half.
  uint32_t index;
  /// `Value`: the value's f32 bits.
  uint32_t value_bits;

  /// Parameter `index` is set to `value`.
  static constexpr EngineMessage value(uint32_t index, float value) noexcept {
    return {MessageKind::Value, 0, index, float_bits(value)};
  }
  /// A gesture begins on parameter `index`.
  static constexpr EngineMessage begin(uint32_t index) noexcept {
    return {MessageKind::Begin, 0, index, 0};
  }
  /// The gesture on parameter `index` ends.
  static constexpr EngineMessage end(uint32_t index) noexcept {
    return {MessageKind::End, 0, index, 0};
  }
  /// The editor shows page `page` of page group `group`.
  static constexpr EngineMessage page(uint16_t group, uint16_t page) noexcept {
    return {MessageKind::Page, group, page, 0};
  }
  /// A preset is about to be applied.
  static constexpr EngineMessage preset_marker() noexcept {
    return {MessageKind::PresetMarker, 0, 0, 0};
  }
  /// Draining stops after this message.
  static constexpr EngineMessage stop() noexcept { return {MessageKind::Stop, 0, 0, 0}; }

  /// The value of a `Value` message.
  constexpr float plain_value() const noexcept { return bits_float(value_bits); }
  /// The page number of a `Page` message: the low half of the index field.
  constexpr uint16_t page_number() const noexcept { return static_cast<uint16_t>(index); }
};

static_assert(std::endian::native == std::endian::little, "the message layout is little-endian");
static_assert(sizeof(EngineMessage) == 12);
static_assert(offsetof(EngineMessage, group) == 2);
static_assert(offsetof(EngineMessage, index) == 4);
static_assert(offsetof(EngineMessage, value_bits) == 8);

}  // namespace orvane::bridge
