#include "core/input.h"

#include <array>

namespace orvane::core {

namespace {

struct NamedKey {
  std::string_view name;
  Key::Tag tag;
};

constexpr std::array<NamedKey, 13> NAMED_KEYS = {{
    {"Enter", Key::Tag::Enter},
    {"Escape", Key::Tag::Escape},
    {"Backspace", Key::Tag::Backspace},
    {"Delete", Key::Tag::Delete},
    {"Tab", Key::Tag::Tab},
    {"ArrowUp", Key::Tag::ArrowUp},
    {"ArrowDown", Key::Tag::ArrowDown},
    {"ArrowLeft", Key::Tag::ArrowLeft},
    {"ArrowRight", Key::Tag::ArrowRight},
    {"Home", Key::Tag::Home},
    {"End", Key::Tag::End},
    {"PageUp", Key::Tag::PageUp},
    {"PageDown", Key::Tag::PageDown},
}};

// Modifier keys change other keys' meaning but type nothing themselves.
constexpr std::array<std::string_view, 7> MODIFIER_KEYS = {
    "Alt", "AltGraph", "CapsLock", "Control", "Fn", "Meta", "Shift"};

// The one scalar value `text` encodes, when it is exactly one well-formed UTF-8 sequence.
// Overlong forms, surrogates and values past U+10FFFF are rejected so a malformed name can
// never become a character key.
std::optional<char32_t> single_scalar(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() != length) {
    return std::nullopt;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto continuation = static_cast<unsigned char>(text[i]);
    if ((continuation & 0xC0) != 0x80) {
      return std::nullopt;
    }
    value = (value << 6) | (continuation & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Key> Key::from_name(std::string_view name) {
  for (const NamedKey& named_key : NAMED_KEYS) {
    if (named_key.name == name) {
      return Key::named(named_key.tag);
    }
  }
  for (std::string_view modifier : MODIFIER_KEYS) {
    if (modifier == name) {
      return std::nullopt;
    }
  }
  if (const auto scalar = single_scalar(name)) {
    return Key::of_char(*scalar);
  }
  return Key::named(Tag::Other);
}

}  // namespace orvane::core
