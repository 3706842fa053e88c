// Window-shell events into toolkit input: scales, remembered positions, buttons and keys.

#include <gtest/gtest.h>

#include "native/translate.h"

namespace translate_test {

using orvane::core::Button;
using orvane::core::Delta;
using orvane::core::Key;
using orvane::core::Modifiers;
using orvane::core::Point;
using orvane::core::RawKind;
using orvane::native::PointerButton;
using orvane::native::Translator;
using orvane::native::WindowEvent;

// The move has to come first, since button and wheel events carry no position and take the
// remembered one. Device pixels are divided by the scale: 300 / 1.5 = 200 and 150 / 1.5 = 100.
TEST(Translator, PositionsAreLogicalAndButtonsAndWheelsUseTheLastMove) {
  Translator t;
  t.view_scale = 1.5;
  t.system_scale = 1.5;
  const Modifiers shift{true, false, false, false};
  EXPECT_EQ(t.translate({WindowEvent::PointerMoved{300, 150, {}}}), RawKind(RawKind::Move{{}, {200, 100}}));
  EXPECT_EQ(t.translate({WindowEvent::ButtonPressed{{PointerButton::Tag::Left, 0}, shift}}),
            RawKind(RawKind::Down{shift, {200, 100}, Button::left()}));
  // 48 device pixels at system scale 1.5 are two lines of 16 x 1.5.
  EXPECT_EQ(t.translate({WindowEvent::WheelPixels{0, 48, {}}}), RawKind(RawKind::Wheel{{}, {200, 100}, Delta{0, 2}}));
  // Wheel lines are already in lines, so the scale does not touch them.
  EXPECT_EQ(t.translate({WindowEvent::WheelLines{0, -1, {}}}), RawKind(RawKind::Wheel{{}, {200, 100}, Delta{0, -1}}));
  // A drop brings its own position, 30 / 1.5 = 20 and 15 / 1.5 = 10, and does not use the last
  // move.
  EXPECT_EQ(t.translate({WindowEvent::FilesDropped{30, 15, {"/a.preset"}}}),
            RawKind(RawKind::Drop{{orvane::core::DropPayload::Files{{"/a.preset"}}}, Point{20, 10}}));
}

// No pointer move is sent, so events that need a position report (-1, -1), the value held before
// the first move.
TEST(Translator, ButtonsKeysAndEventsWithoutInput) {
  Translator t;
  // Back and Forward have no named button and become numbers 3 and 4; a button tagged Other keeps
  // the number it came with.
  const struct {
    PointerButton button;
    Button expected;
  } buttons[] = {
      {{PointerButton::Tag::Right, 0}, Button::right()},  {{PointerButton::Tag::Middle, 0}, Button::middle()},
      {{PointerButton::Tag::Back, 0}, Button::other(3)},  {{PointerButton::Tag::Forward, 0}, Button::other(4)},
      {{PointerButton::Tag::Other, 12}, Button::other(12)},
  };
  for (const auto& row : buttons) {
    EXPECT_EQ(t.translate({WindowEvent::ButtonReleased{row.button, {}}}), RawKind(RawKind::Up{{}, {-1, -1}, row.expected}));
  }
  EXPECT_EQ(t.translate({WindowEvent::KeyChanged{"ArrowLeft", true, {}}}),
            RawKind(RawKind::Key{Key::named(Key::Tag::ArrowLeft), {}, true}));
  // One character that takes two bytes in UTF-8 must arrive as a single code point. The flag tells
  // press from release and is passed through.
  EXPECT_EQ(t.translate({WindowEvent::KeyChanged{"é", false, {}}}), RawKind(RawKind::Key{Key::of_char(U'é'), {}, false}));
  EXPECT_FALSE(t.translate({WindowEvent::KeyChanged{"Shift", true, {}}})) << "a modifier alone is no key";
  EXPECT_FALSE(t.translate({WindowEvent::FilesDropped{1, 1, {}}})) << "a drop without files";
  EXPECT_EQ(t.translate({WindowEvent::PointerLeft{}}), RawKind(RawKind::Leave{}));
  EXPECT_EQ(t.translate({WindowEvent::FocusLost{}}), RawKind(RawKind::FocusLost{}));
  // Entering and gaining focus give no input, unlike PointerLeft and FocusLost above; the empty
  // result tells the caller there is nothing to deliver.
  for (const WindowEvent& nothing : {WindowEvent{WindowEvent::PointerEntered{}}, WindowEvent{WindowEvent::FileDragEntered{}},
                                     WindowEvent{WindowEvent::FileDragMoved{}}, WindowEvent{WindowEvent::FocusGained{}}}) {
    EXPECT_FALSE(t.translate(nothing));
  }
}

}  // namespace translate_test
