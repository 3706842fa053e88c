#include "core/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace orvane::core {
namespace input_test {

using Tag = Key::Tag;

TEST(KeyFromName, MapsNamesCharactersModifiersAndEverythingElse) {
  struct Case {
    std::string_view name;
    std::optional<Key> expected;
  };
  // An empty optional and `Other` are different answers, so a modifier such as "Shift" must not
  // fall through to `Other`. Matching is case-sensitive: "Enter" is a named key while "enter" is
  // just five characters. A character key needs exactly one well-formed UTF-8 code point, so "ab"
  // and the malformed sequences end as `Other`.
  const Case cases[] = {
      {"Enter", Key::named(Tag::Enter)},
      {"Escape", Key::named(Tag::Escape)},
      {"Backspace", Key::named(Tag::Backspace)},
      {"Delete", Key::named(Tag::Delete)},
      {"Tab", Key::named(Tag::Tab)},
      {"ArrowUp", Key::named(Tag::ArrowUp)},
      {"ArrowDown", Key::named(Tag::ArrowDown)},
      {"ArrowLeft", Key::named(Tag::ArrowLeft)},
      {"ArrowRight", Key::named(Tag::ArrowRight)},
      {"Home", Key::named(Tag::Home)},
      {"End", Key::named(Tag::End)},
      {"PageUp", Key::named(Tag::PageUp)},
      {"PageDown", Key::named(Tag::PageDown)},
      {"Alt", std::nullopt},
      {"AltGraph", std::nullopt},
      {"CapsLock", std::nullopt},
      {"Control", std::nullopt},
      {"Fn", std::nullopt},
      {"Meta", std::nullopt},
      {"Shift", std::nullopt},
      {"a", Key::of_char(U'a')},
      {" ", Key::of_char(U' ')},
      {"\xC3\xA9", Key::of_char(U'\u00E9')},
      {"\xE2\x82\xAC", Key::of_char(U'\u20AC')},
      {"\xF0\x9F\x8E\xB9", Key::of_char(U'\U0001F3B9')},
      {"", Key::named(Tag::Other)},
      {"ab", Key::named(Tag::Other)},
      {"enter", Key::named(Tag::Other)},
      {"F5", Key::named(Tag::Other)},
      {"\xC3", Key::named(Tag::Other)},              // cut-off sequence
      {"\xC0\x80", Key::named(Tag::Other)},          // overlong NUL
      {"\xED\xA0\x80", Key::named(Tag::Other)},      // surrogate
      {"\xF4\x90\x80\x80", Key::named(Tag::Other)},  // past U+10FFFF
      {"\x80", Key::named(Tag::Other)},              // stray continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "name \"" << c.name << "\"");
    EXPECT_EQ(Key::from_name(c.name), c.expected);
  }
}

TEST(ButtonEquality, OtherButtonsDifferByCode) {
  EXPECT_EQ(Button::left(), Button::left());
  EXPECT_NE(Button::left(), Button::right());
  EXPECT_EQ(Button::other(8), Button::other(8));
  EXPECT_NE(Button::other(8), Button::other(9));
  // The code counts only for `other` buttons: a middle button carrying a stray 7 still equals the
  // plain one.
  EXPECT_EQ((Button{Button::Tag::Middle, 7}), Button::middle());
}

}  // namespace input_test
}  // namespace orvane::core
