#pragma once
// The preset browser over an editor (the test strip's unless a fixture puts another in
// `state`), with its presets in a real directory store so
// that every message the browser shows is the store's own, and an import/export service
// that only records what it is asked. The browser is opened on the view's panel stack and
// fed through the view, as the window feeds it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/browser/preset_browser.h"
#include "native/dir_store.h"
#include "support/view_fixture.h"

namespace orvane::editor::view_test {

namespace fs = std::filesystem;

/// An import/export service that records requests and answers sharing as told.
class FakeIo final : public presets::PresetIo {
 public:
  void export_(std::string_view file_name, std::string_view text) override {
    exports.emplace_back(file_name, text);
  }
  void import_() override { ++imports; }
  bool can_share() const override { return sharing; }
  std::expected<void, std::string> share(std::string_view text) override {
    shared.emplace_back(text);
    if (share_failure) return std::unexpected(*share_failure);
    return {};
  }
  std::optional<presets::IoEvent> take_event() override { return std::nullopt; }

  /// (file name, text) of every export, in order.
  std::vector<std::pair<std::string, std::string>> exports;
  int imports = 0;
  bool sharing = false;
  std::optional<std::string> share_failure;
  std::vector<std::string> shared;
};

inline Point middle(const core::Rect& r) { return {r.x + r.w / 2.0f, r.y + r.h / 2.0f}; }

inline RawInput press_with(Point p, core::Button button, double t) { return {RawKind::Down{{}, p, button}, t}; }

inline RawInput typed(char32_t ch, double t = 0) { return {RawKind::Key{core::Key::of_char(ch), {}, true}, t}; }

/// An editor with a fresh preset directory per test.
class BrowserTest : public ViewTest {
 public:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("ostrel-browser-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(root);
    state->preset().attach_store(std::make_unique<native::DirStore>(root), {});
  }
  void TearDown() override { fs::remove_all(root); }

  /// A valid preset text named `name` with the editor's current values.
  std::string preset_text(std::string_view name) const {
    return state->preset().capture_preset(name, state->model()).to_text(state->model().params());
  }
  /// Stores a preset `name` in `folder` (the root when none).
  void put(std::optional<std::string> folder, const std::string& name) {
    ASSERT_TRUE(state->preset().store()->write(presets::PresetPath(std::move(folder), name), preset_text(name)));
  }
  /// Makes an empty folder.
  void folder(const std::string& name) { ASSERT_TRUE(state->preset().store()->add_folder(name)); }
  /// Makes the editor's current preset `name` from `place` without loading anything.
  void current(std::string name, std::optional<PresetPlace> place) {
    state->preset().rename(std::move(name));
    state->preset().set_place(std::move(place));
  }
  /// Every preset in the store as "folder/name".
  std::vector<std::string> stored() const {
    std::vector<std::string> all;
    for (const presets::Folder& f : state->preset().store()->tree()) {
      for (const std::string& name : f.presets) all.push_back(presets::PresetPath(f.name, name).to_string());
    }
    return all;
  }

  /// The browser as the view opens it, on top of the driver's panel stack.
  PresetBrowser& open(ViewDriver& driver) {
    std::unique_ptr<PresetBrowser> browser = browser_for(*state);
    EXPECT_NE(browser, nullptr);
    PresetBrowser& held = *browser;
    driver.view.open_panel(*state, std::move(browser));
    return held;
  }

  /// The status line's text.
  static std::optional<std::string> status(const PresetBrowser& browser) {
    return browser.shared()->borrow()->message;
  }
  /// The labels of the places column.
  static std::vector<std::string> place_labels(const PresetBrowser& browser) { return browser.places_list().items; }
  /// The labels of the preset list.
  static std::vector<std::string> preset_labels(const PresetBrowser& browser) { return browser.presets_list().items; }

  /// The middle of the footer button labelled `label`.
  static Point footer(const PresetBrowser& browser, const std::string& label) {
    const auto labels = browser.footer_labels();
    const auto at = std::ranges::find(labels, label);
    EXPECT_NE(at, labels.end()) << label;
    return middle(browser.footer_button(static_cast<size_t>(at - labels.begin())));
  }

  /// Factory presets of (category, name) in a fresh store at `dir`, kept alive by the fixture.
  void with_factory(const std::vector<std::pair<std::string, std::string>>& presets, const fs::path& dir) {
    factory_texts.clear();
    factory.clear();
    for (const auto& [category, name] : presets) factory_texts.push_back({category, name, preset_text(name)});
    for (const auto& [category, name, text] : factory_texts) factory.push_back({category, name, text});
    state->preset().attach_store(std::make_unique<native::DirStore>(dir), factory);
  }

  /// The middle of the row labelled `label` in `list`, wheeled wholly into view first.
  Point shown(ViewDriver& driver, const List& list, const std::string& label) {
    const auto at = std::ranges::find(list.items, label);
    if (at == list.items.end()) {
      ADD_FAILURE() << "no row " << label;
      return {};
    }
    const auto row = static_cast<size_t>(at - list.items.begin());
    const float top = list.rect().y + 3;
    const float bottom = list.rect().y + list.rect().h - 3;
    for (int i = 0; i < 50; ++i) {
      const core::Rect r = list.row_rect(row);
      if (r.y >= top && r.y + r.h <= bottom) return middle(r);
      driver.send(wheel(middle(list.rect()), r.y < top ? 1.0f : -1.0f, now += 10));
    }
    ADD_FAILURE() << label << " cannot be shown";
    return {};
  }

  /// A click through the view at `p`, later than anything before.
  void click(ViewDriver& driver, Point p, core::Button button = core::Button::left()) {
    driver.send(press_with(p, button, now += 50));
    driver.send({RawKind::Up{{}, p, button}, now += 30});
  }
  /// Text typed through the view.
  void type(ViewDriver& driver, std::string_view text) {
    for (const char c : text) driver.send(typed(static_cast<unsigned char>(c), now += 10));
  }
  void key(ViewDriver& driver, core::Key::Tag tag) { driver.send(view_test::key(tag, now += 10)); }
  /// One view tick, which brings every open panel up to date.
  void tick(ViewDriver& driver) { driver.tick(now += 16); }

  fs::path root;
  double now = 0.0;
  std::list<std::tuple<std::string, std::string, std::string>> factory_texts;
  std::vector<model::FactoryPreset> factory;
};

}  // namespace orvane::editor::view_test
