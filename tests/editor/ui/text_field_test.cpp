// Text fields: typing over a selection, the capacity, control characters, caret moves with
// and without Shift, pasting, selecting with the pointer, commit, prompts and re-measuring
// after a scale change.

#include "editor/ui/text_field.h"

#include <gtest/gtest.h>

#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace text_field_test {

using Tag = core::Key::Tag;

RawInput typed(char32_t ch, core::Modifiers modifiers = {}) {
  return {RawKind::Key{core::Key::of_char(ch), modifiers, true}, 0};
}
RawInput pressed(Tag tag, bool shift = false) { return {RawKind::Key{core::Key::named(tag), {shift}, true}, 0}; }
constexpr core::Modifiers CONTROL{false, false, true, true};

class TextFieldTest : public ViewTest {
 protected:
  TextField field(std::string_view text) { return TextField({10, 10, 120, 20}, text, {}, state->text_sources()); }
  Reply send(TextField& f, const RawInput& input) { return f.input(input, *state); }
  void type(TextField& f, std::string_view text) {
    for (const char c : text) send(f, typed(static_cast<unsigned char>(c)));
  }
};

TEST_F(TextFieldTest, EditingKeys) {
  struct Row {
    const char* name;
    const char* start;
    size_t anchor, caret;
    std::vector<RawInput> keys;
    const char* text;
    size_t anchor_after, caret_after;
  } rows[] = {
      {"typing replaces the initial selection", "Drums", 0, 5, {typed('x')}, "x", 1, 1},
      {"backspace at the start does nothing", "Drums", 0, 0, {pressed(Tag::Backspace)}, "Drums", 0, 0},
      {"backspace removes one before the caret", "Drums", 3, 3, {pressed(Tag::Backspace)}, "Drms", 2, 2},
      {"delete at the end does nothing", "Drums", 5, 5, {pressed(Tag::Delete)}, "Drums", 5, 5},
      {"delete removes the selection only", "Drums", 1, 3, {pressed(Tag::Delete)}, "Dms", 1, 1},
      {"shift+left extends", "Drums", 3, 3, {pressed(Tag::ArrowLeft, true), pressed(Tag::ArrowLeft, true)}, "Drums", 3, 1},
      {"left collapses to the start", "Drums", 1, 4, {pressed(Tag::ArrowLeft)}, "Drums", 1, 1},
      {"right collapses to the end", "Drums", 4, 1, {pressed(Tag::ArrowRight)}, "Drums", 4, 4},
      {"right stops at the end", "Drums", 5, 5, {pressed(Tag::ArrowRight)}, "Drums", 5, 5},
      {"shift+home selects to the start", "Drums", 4, 4, {pressed(Tag::Home, true)}, "Drums", 4, 0},
      {"up goes home, down to the end", "Drums", 2, 2, {pressed(Tag::ArrowUp), pressed(Tag::ArrowDown)}, "Drums", 5, 5},
      {"ctrl+a selects everything", "Drums", 2, 2, {typed('a', CONTROL)}, "Drums", 0, 5},
      {"other shortcuts type nothing", "Drums", 5, 5, {typed('x', CONTROL)}, "Drums", 5, 5},
      {"control characters are not typed", "Drums", 5, 5, {typed(U'\t'), typed(U'\u0085'), typed(U'\u007f')}, "Drums", 5, 5},
      {"characters beyond ASCII count as one", "Caf", 3, 3, {typed(U'\u00e9'), pressed(Tag::ArrowLeft), typed('x')}, "Cafx\u00e9", 4, 4},
      {"escape is the view's", "Drums", 2, 2, {pressed(Tag::Escape)}, "Drums", 2, 2},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    TextField f = field(row.start);
    f.select(row.anchor, row.caret);
    for (const RawInput& k : row.keys) send(f, k);
    EXPECT_EQ(f.text(), row.text);
    EXPECT_EQ(f.anchor(), row.anchor_after);
    EXPECT_EQ(f.caret(), row.caret_after);
  }
}

TEST_F(TextFieldTest, AFullFieldTakesNoMoreUnlessTypingReplacesASelection) {
  TextField f = field(std::string(80, 'a'));
  EXPECT_EQ(f.len(), 64u) << "cut to capacity";
  f.select(64, 64);
  send(f, typed('b'));
  EXPECT_EQ(f.text(), std::string(64, 'a'));
  f.select(10, 12);
  send(f, typed('b'));
  EXPECT_EQ(f.len(), 63u);
  EXPECT_EQ(f.text().substr(10, 1), "b");
  f.set_text(std::string(70, 'c'));
  EXPECT_EQ(f.len(), 64u);
  EXPECT_EQ(f.anchor(), 0u);
  EXPECT_EQ(f.caret(), 64u);
}

TEST_F(TextFieldTest, PastingTrimsTheEndsAndTurnsControlCharactersIntoSpaces) {
  struct Row {
    const char* name;
    std::optional<std::string> clipboard;
    const char* text;
    bool redraw;
  } rows[] = {
      {"a trailing newline and an inner tab", std::string(" Bass\tLine\n"), "xBass Lineo", true},
      {"only white space", std::string(" \n"), "xo", true},
      {"nothing on the clipboard", std::nullopt, "xyzo", false},
      {"up to the capacity", std::string(100, 'p'), nullptr, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state->set_paste_source(std::make_shared<PasteSource>([&] { return row.clipboard; }));
    TextField f = field("xyzo");
    f.select(1, 3);
    const Reply reply = send(f, typed('v', CONTROL));
    EXPECT_EQ(std::holds_alternative<Reply::Redraw>(reply.value), row.redraw);
    if (row.text != nullptr) {
      EXPECT_EQ(f.text(), row.text);
    } else {
      EXPECT_EQ(f.len(), 64u);
      EXPECT_EQ(f.text().back(), 'o');
    }
  }
  state->set_paste_source(nullptr);
  TextField f = field("Drums");
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(f, typed('V', CONTROL)).value)) << "no paste source";
  EXPECT_EQ(f.text(), "Drums");
}

TEST_F(TextFieldTest, ThePointerPlacesTheCaretAndDragsASelection) {
  TextField f = field("Drums");
  const float y = 20.0f;
  const auto at = [&](size_t i) { return 10.0f + 6.0f + f.x_of(i); };
  send(f, press({at(1) + 0.4f, y}, 0));
  EXPECT_EQ(f.caret(), 1u);
  EXPECT_EQ(f.anchor(), 1u);
  Reply dragged = send(f, move({at(4) - 0.4f, y}, 10));
  ASSERT_NE(dragged.as<Reply::Damage>(), nullptr);
  EXPECT_EQ(f.anchor(), 1u);
  EXPECT_EQ(f.caret(), 4u);
  send(f, release({at(4), y}, 20));
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(f, move({at(0), y}, 30)).value)) << "released";
  send(f, {RawKind::Down{{true}, {at(5) + 30.0f, y}, core::Button::left()}, 40});
  EXPECT_EQ(f.anchor(), 1u) << "shift keeps the anchor";
  EXPECT_EQ(f.caret(), 5u) << "past the end is the end";
  EXPECT_EQ(f.cursor({0, 0}), core::CursorShape::TextBeam);
}

TEST_F(TextFieldTest, EnterCommitsTheText) {
  std::string committed;
  TextField f({10, 10, 120, 20}, "Pad", [&](std::string text, EditorState&) {
    committed = std::move(text);
    return Reply{Reply::Close{}};
  });
  send(f, pressed(Tag::End));
  type(f, " 2");
  EXPECT_TRUE(std::holds_alternative<Reply::Close>(send(f, pressed(Tag::Enter)).value));
  EXPECT_EQ(committed, "Pad 2");
  TextField plain = field("Pad");
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(send(plain, pressed(Tag::Enter)).value));
}

TEST_F(TextFieldTest, AScaleChangeRemeasuresAndKeepsTheCaretInside) {
  TextField f = field("A long name that runs well past the end of the field");
  send(f, pressed(Tag::End));
  EXPECT_GT(f.scroll(), 0.0f) << "scrolled to show the caret at the end";
  core::Image large(600, 160);
  f.draw(large.pixels(), core::Transform::scale_then_translate(2.0f, 0, 0));
  const float caret_x = 10.0f + 6.0f - f.scroll() + f.x_of(f.caret());
  EXPECT_GE(caret_x, 15.0f);
  EXPECT_LE(caret_x, 10.0f + 120.0f - 5.0f);
  // The caret is one device pixel of the text colour on a device-pixel boundary.
  const auto cx = static_cast<uint32_t>(std::lround(caret_x * 2.0f));
  EXPECT_EQ(large.at(cx, 40) & 0xFFFFFF, 0xEDEDEDu);
}

// A host prompter that hands out one cell per prompt and records what it was asked.
struct FakePrompter final : TextPrompter {
  Prompt prompt(std::string_view label, std::string_view text) override {
    asked.emplace_back(std::string(label) + ": " + std::string(text));
    cell = std::make_shared<PromptAnswer>();
    return Prompt(cell, std::make_shared<int>(0));
  }
  std::vector<std::string> asked;
  std::shared_ptr<PromptAnswer> cell;
};

TEST_F(TextFieldTest, APrompterAnswersInsteadOfTheKeyboard) {
  TextField f = field("Old");
  EXPECT_FALSE(f.ask()) << "no prompter";
  EXPECT_TRUE(f.takes_text());
  auto prompter = std::make_shared<FakePrompter>();
  f.sources.prompter = prompter;
  std::string committed;
  f.on_commit = [&](std::string text, EditorState&) { return committed = std::move(text), Reply{}; };
  EXPECT_TRUE(std::holds_alternative<Reply::Ignore>(f.poll(*state).value)) << "pending";
  EXPECT_FALSE(f.takes_text());
  EXPECT_EQ(prompter->asked, (std::vector<std::string>{"Name: Old"}));
  f.poll(*state);
  EXPECT_EQ(prompter->asked.size(), 1u) << "one prompt at a time";
  prompter->cell->value = std::string("New");
  EXPECT_TRUE(std::holds_alternative<Reply::Redraw>(f.poll(*state).value));
  EXPECT_EQ(committed, "New");
  EXPECT_EQ(f.text(), "New");
  f.poll(*state);
  prompter->cell->value = PromptAnswer::Cancelled{};
  EXPECT_TRUE(std::holds_alternative<Reply::Close>(f.poll(*state).value));
}

}  // namespace text_field_test
}  // namespace orvane::editor::view_test
