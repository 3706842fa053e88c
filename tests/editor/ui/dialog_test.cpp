// Dialogs: where a dialog is placed, the Save As layout and its folder menu, the
// confirmation's buttons, and the whole Save As flow as the view opens it.

#include <gtest/gtest.h>

#include "editor/browser/preset_browser.h"
#include "editor/browser/save_as_dialog.h"
#include "editor/ui/confirm.h"
#include "editor/ui/drawing.h"
#include "editor/ui/save_as.h"
#include "support/memory_store.h"
#include "support/pixel_match.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {
namespace dialog_test {

using Tag = core::Key::Tag;

RawInput typed(char32_t ch) { return {RawKind::Key{core::Key::of_char(ch), {}, true}, 0}; }

template <class T>
bool is(const Reply& reply) {
  return std::holds_alternative<T>(reply.value);
}

TEST(CentredOver, KeepsTheDialogOnTheSurfaceOnWholeUnits) {
  struct Row {
    const char* name;
    core::Rect outer;
    core::Size size;
    core::Rect expected;
  } rows[] = {
      {"centred and rounded", {100, 10, 301, 131}, {280, 130}, {111, 11, 280, 130}},
      {"pulled left from the right edge", {1100, 10, 180, 130}, {280, 130}, {1008, 10, 280, 130}},
      {"larger than the surface", {0, 0, 1290, 150}, {1400, 200}, {2, 2, 1400, 200}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(centred_over(row.outer, row.size.w, row.size.h, {1290, 150}), row.expected);
  }
}

class DialogTest : public ViewTest {
 protected:
  SaveAs save_as(std::vector<std::string> choices, core::Size surface = {1290, 150}) {
    return SaveAs({100, 10, 280, 130}, "Pad", std::nullopt, std::move(choices), surface,
                  [this](std::string name, std::optional<std::string> folder, EditorState&)
                      -> std::expected<Reply, std::string> {
                    saves.push_back(name + " in " + folder.value_or("root"));
                    if (name == "bad") return std::unexpected(std::string("disk full"));
                    return Reply::Close{};
                  });
  }
  std::vector<std::string> saves;
};

TEST_F(DialogTest, SaveAsLaysOutItsRowsAndButtons) {
  SaveAs dialog = save_as({});
  EXPECT_EQ(dialog.name_rect(), (core::Rect{162, 20, 208, 20}));
  EXPECT_EQ(dialog.folder_rect(), (core::Rect{162, 48, 208, 20}));
  EXPECT_EQ(cancel_button(dialog.rect()), (core::Rect{220, 108, 72, 22}));
  EXPECT_EQ(confirm_button(dialog.rect()), (core::Rect{298, 108, 72, 22}));
  EXPECT_TRUE(dialog.takes_text());
  EXPECT_EQ(dialog.cursor({300, 115}), core::CursorShape::PointingHand);
  EXPECT_EQ(dialog.cursor({200, 30}), core::CursorShape::Arrow);
}

TEST_F(DialogTest, TheFolderMenuOpensOnTheChoiceAndSharesIt) {
  std::vector<std::string> ten;
  for (char c = 'A'; c < 'K'; ++c) ten.emplace_back(1, c);
  struct Row {
    const char* name;
    core::Size surface;
    float top;
  } rows[] = {{"no room below: upwards to the margin", {1290, 150}, 2}, {"room below", {1290, 400}, 69}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SaveAs dialog = save_as(ten, row.surface);
    *dialog.folder = "G";
    Reply opened = dialog.input(press({200, 55}, 0), *state);
    ASSERT_NE(opened.as<Reply::Push>(), nullptr);
    auto& menu = static_cast<List&>(*opened.as<Reply::Push>()->panel);
    EXPECT_EQ(menu.items.size(), 11u);
    EXPECT_EQ(menu.items.front(), "Uncategorised");
    EXPECT_EQ(menu.rect(), (core::Rect{162, row.top, 208, 150}));
    EXPECT_EQ(menu.selected, 7u) << "G, after Uncategorised";
    EXPECT_FLOAT_EQ(menu.scroll, 54.0f) << "centred: 7 x 18 - (144 - 18) / 2";
    menu.input(key(Tag::Home, 0), *state);
    EXPECT_TRUE(is<Reply::Close>(menu.input(key(Tag::Enter, 0), *state)));
    EXPECT_EQ(*dialog.folder, std::nullopt) << "Uncategorised is the root";
  }
}

TEST_F(DialogTest, SaveAsButtonsKeysAndAFailedSave) {
  SaveAs dialog = save_as({"Bass"});
  *dialog.folder = "Bass";
  EXPECT_TRUE(is<Reply::Redraw>(dialog.input(press({120, 80}, 0), *state))) << "nothing there";
  EXPECT_TRUE(is<Reply::Close>(dialog.input(press({230, 115}, 0), *state))) << "Cancel";
  EXPECT_TRUE(saves.empty());

  // Typing goes to the name field, which starts wholly selected.
  for (const char c : std::string("bad")) dialog.input(typed(c), *state);
  EXPECT_TRUE(is<Reply::Redraw>(dialog.input(key(Tag::Enter, 0), *state)));
  EXPECT_EQ(dialog.error, "disk full");
  EXPECT_EQ(dialog.name_field.text(), "bad") << "kept for another try";
  EXPECT_EQ(*dialog.folder, "Bass");
  dialog.input(key(Tag::Backspace, 0), *state);
  EXPECT_TRUE(is<Reply::Close>(dialog.input(press({300, 115}, 0), *state))) << "Save";
  EXPECT_EQ(saves, (std::vector<std::string>{"bad in Bass", "ba in Bass"}));
}

TEST_F(DialogTest, ConfirmButtonsAndHover) {
  int confirmed = 0;
  Confirm dialog({100, 10, 260, 74}, "Delete \u201cPad\u201d?", "Delete", [&](EditorState&) {
    ++confirmed;
    return Reply{Reply::Close{}};
  });
  const core::Rect cancel = cancel_button(dialog.rect());
  const core::Rect ok = confirm_button(dialog.rect());
  EXPECT_TRUE(is<Reply::Redraw>(dialog.input(press({110, 20}, 0), *state)));
  EXPECT_TRUE(is<Reply::Ignore>(dialog.input(move({110, 20}, 0), *state)));
  Reply entered = dialog.input(move({cancel.x + 5, cancel.y + 5}, 0), *state);
  EXPECT_EQ(entered.as<Reply::Damage>()->rects, (std::vector<core::Rect>{cancel}));
  EXPECT_TRUE(is<Reply::Ignore>(dialog.input(move({cancel.x + 30, cancel.y + 9}, 0), *state))) << "same button";
  Reply crossed = dialog.input(move({ok.x, ok.y}, 0), *state);
  EXPECT_EQ(crossed.as<Reply::Damage>()->rects, (std::vector<core::Rect>{cancel, ok}));
  EXPECT_EQ(dialog.hovered_button, true);
  EXPECT_EQ(confirmed, 0);
  EXPECT_TRUE(is<Reply::Close>(dialog.input(key(Tag::Enter, 0), *state)));
  EXPECT_TRUE(is<Reply::Close>(dialog.input(press({ok.x + 1, ok.y + 1}, 0), *state)));
  EXPECT_EQ(confirmed, 2);
  EXPECT_TRUE(is<Reply::Close>(dialog.input(press({cancel.x + 1, cancel.y + 1}, 0), *state)));
  EXPECT_EQ(confirmed, 2);
}

// The Save As dialog as the view's save-as request opens it over the test strip.
class SaveAsFlow : public ViewTest {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<test_support::MemoryStore>(std::vector<std::string>{"Bass", "Keys"});
    store = owned.get();
    state->preset().attach_store(std::move(owned), {});
  }
  void type(ViewDriver& driver, std::string_view text) {
    for (const char c : text) driver.send(typed(static_cast<unsigned char>(c)));
  }
  void request_save_as(ViewDriver& driver) {
    state->view_requests().push_back({.kind = binding::ViewRequestKind::SaveAs});
    driver.tick(100);
  }
  test_support::MemoryStore* store = nullptr;
};

TEST_F(SaveAsFlow, TypedNameIsWrittenWithTheSavedNotice) {
  ViewDriver driver(*state);
  request_save_as(driver);
  ASSERT_EQ(driver.view.panel_count(), 1u);
  EXPECT_TRUE(driver.view.takes_text());
  type(driver, "  Lead  ");
  driver.send(key(Tag::Enter, 200));
  EXPECT_EQ(driver.view.panel_count(), 0u);
  EXPECT_TRUE(store->read(presets::PresetPath(std::nullopt, "Lead")));
  EXPECT_EQ(state->preset().notice(), "Saved \u201cLead\u201d");
  EXPECT_EQ(state->preset().name(), "Lead");
}

TEST_F(SaveAsFlow, AnInvalidNameShowsWhyAndWritesNothing) {
  ViewDriver driver(*state);
  request_save_as(driver);
  type(driver, "a/b");
  driver.send(key(Tag::Enter, 200));
  ASSERT_EQ(driver.view.panel_count(), 1u);
  EXPECT_EQ(store->preset_count(), 0u);
  driver.send(key(Tag::Escape, 300));
  EXPECT_EQ(driver.view.panel_count(), 0u);

  // The same dialog, held here so its error line can be read.
  auto panel = save_as_dialog(*state, browser_rect({1290, 150}), std::nullopt);
  auto& dialog = static_cast<SaveAs&>(*panel);
  EXPECT_EQ(dialog.name_field.text(), "New Preset");
  EXPECT_EQ(dialog.choices, (std::vector<std::string>{"Bass", "Keys"}));
  dialog.name_field.set_text("a/b");
  EXPECT_TRUE(is<Reply::Redraw>(dialog.save(*state)));
  EXPECT_EQ(dialog.error, "\"a/b\" can't be a preset name (no / \\ : or leading dot)");
  dialog.name_field.set_text(" ");
  dialog.save(*state);
  EXPECT_EQ(dialog.error, "a preset needs a name");
  EXPECT_EQ(store->preset_count(), 0u);
}

TEST_F(SaveAsFlow, AnExistingNameAsksBeforeReplacing) {
  ASSERT_TRUE(store->write(presets::PresetPath("Keys", "Pad"), "old"));
  state->preset().rename("Pad");
  state->preset().set_place(UserPlace{"Keys"});
  ViewDriver driver(*state);
  request_save_as(driver);
  driver.send(key(Tag::Enter, 200));
  ASSERT_EQ(driver.view.panel_count(), 1u) << "the confirmation replaced the dialog";
  EXPECT_EQ(store->read(presets::PresetPath("Keys", "Pad")), "old");
  driver.send(key(Tag::Enter, 300));
  EXPECT_EQ(driver.view.panel_count(), 0u);
  EXPECT_NE(store->read(presets::PresetPath("Keys", "Pad")), "old");
  EXPECT_EQ(state->preset().notice(), "Saved \u201cPad\u201d");
}

TEST_F(ViewTest, WithoutAStoreSaveAsOpensNothing) {
  ViewDriver driver(*state);
  state->view_requests().push_back({.kind = binding::ViewRequestKind::SaveAs});
  driver.tick(100);
  EXPECT_EQ(driver.view.panel_count(), 0u);
}

}  // namespace dialog_test
}  // namespace orvane::editor::view_test

namespace orvane::editor::view_test {
namespace dialog_test {

// Success when `dialog`'s error changes a pixel inside `area` (logical units at scale 1);
// either way the message names a pixel, so a failure says where the error went.
::testing::AssertionResult painted(SaveAs& dialog, const core::Rect& area) {
  core::Image blank(500, 200);
  std::optional<std::string> error = std::exchange(dialog.error, std::nullopt);
  dialog.draw(blank.pixels(), core::Transform{});
  dialog.error = std::move(error);
  core::Image with(500, 200);
  dialog.draw(with.pixels(), core::Transform{});
  for (auto y = static_cast<uint32_t>(area.y); y < static_cast<uint32_t>(area.y + area.h); ++y) {
    for (auto x = static_cast<uint32_t>(area.x); x < static_cast<uint32_t>(area.x + area.w); ++x) {
      if (blank.at(x, y) != with.at(x, y)) {
        return ::testing::AssertionSuccess() << "the error turns the pixel at (" << x << ", " << y << ") from "
                                             << core::hex_word(blank.at(x, y)) << " to "
                                             << core::hex_word(with.at(x, y));
      }
    }
  }
  return ::testing::AssertionFailure() << "the error changes no pixel inside (" << area.x << ", " << area.y << ", "
                                       << area.w << " x " << area.h << ")";
}

TEST_F(DialogTest, AnErrorTooLongForTheButtonsRowTakesTheLineAboveThem) {
  const core::Rect beside{110, 108, 106, 22};
  const core::Rect above{110, 82, 260, 22};
  SaveAs dialog = save_as({});
  dialog.error = "disk full";
  EXPECT_TRUE(painted(dialog, beside));
  EXPECT_FALSE(painted(dialog, above));
  dialog.error = "\"a/b\" can't be a preset name (no / \\ : or leading dot)";
  EXPECT_FALSE(painted(dialog, beside));
  EXPECT_TRUE(painted(dialog, above));
}

}  // namespace dialog_test
}  // namespace orvane::editor::view_test
