#include "core/input.h"

#include <array>

#include "base/utf8.h"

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

// The one scalar value `text` encodes, when it is exactly one well-formed UTF-8 sequence,
// so a malformed name can never become a character key.
std::optional<char32_t> single_scalar(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const base::Decoded decoded = base::decode_utf8(text);
  if (decoded.code_point < 0 || decoded.length != text.size()) return std::nullopt;
  return static_cast<char32_t>(decoded.code_point);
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
