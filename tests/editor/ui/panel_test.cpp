// Replies of panels and how two replies to one event combine.

#include "editor/ui/panel.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::editor {
namespace panel_test {

struct NoPanel final : Panel {
  core::Rect rect() const override { return {}; }
  void draw(const core::Pixels&, const core::Transform&) override {}
  core::CursorShape cursor(core::Point) const override { return core::CursorShape::Arrow; }
  Reply input(const core::RawInput&, EditorState&) override { return {}; }
};

std::string describe(Reply& reply) {
  if (auto* damage = reply.as<Reply::Damage>()) {
    std::string text = "damage";
    for (const core::Rect& r : damage->rects) text += " " + std::to_string(static_cast<int>(r.x));
    return text;
  }
  static constexpr const char* NAMES[] = {"ignore", "redraw", "damage", "close", "push", "replace"};
  return NAMES[reply.value.index()];
}

Reply make(const std::string& kind, float x = 0) {
  if (kind == "redraw") return Reply::Redraw{};
  if (kind == "damage") return Reply::Damage{{core::Rect{x, 0, 1, 1}}};
  if (kind == "close") return Reply::Close{};
  if (kind == "push") return Reply::Push{std::make_unique<NoPanel>()};
  if (kind == "replace") return Reply::Replace{std::make_unique<NoPanel>()};
  return {};
}

TEST(Reply, TwoRepliesToOneEventCombine) {
  struct Row {
    const char* first;
    const char* second;
    const char* combined;
  } rows[] = {
      {"close", "damage", "close"},      {"ignore", "push", "push"},       {"damage", "damage", "damage 1 2"},
      {"redraw", "damage", "redraw"},    {"damage", "push", "push"},       {"push", "close", "push"},
      {"damage", "ignore", "damage 1"},  {"ignore", "ignore", "ignore"},   {"redraw", "redraw", "redraw"},
      {"replace", "push", "replace"},    {"damage", "redraw", "redraw"},   {"redraw", "replace", "replace"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.first) + " and " + row.second);
    Reply combined = Reply::combine(make(row.first, 1), make(row.second, 2));
    EXPECT_EQ(describe(combined), row.combined);
  }
  Reply kept = Reply::combine(make("push"), make("close"));
  EXPECT_NE(kept.as<Reply::Push>()->panel, nullptr) << "the panel travels with the reply";
}

}  // namespace panel_test
}  // namespace orvane::editor
