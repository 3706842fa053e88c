// The plug-in side of the context menu through the plug-in's own tables: the items it
// hands a host for the global target and for a parameter, which targets it refuses, and
// performing an item as the host's menu would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clap/abi/ext/context_menu.h"
#include "clap/in_process_fixture.h"
#include "ostrel/params.h"

namespace context_menu_test {

namespace abi = orvane::clap::abi;
using ostrel::Param;

// The rows a host's builder was handed, as "label" or "label (disabled)".
struct Collected {
  std::vector<std::string> rows;
  std::vector<abi::clap_id> actions;

  static bool add(const abi::clap_context_menu_builder* builder, abi::clap_context_menu_item_kind kind,
                  const void* data) {
    if (kind != abi::CLAP_CONTEXT_MENU_ITEM_ENTRY) return false;
    const auto& entry = *static_cast<const abi::clap_context_menu_entry*>(data);
    auto& self = *static_cast<Collected*>(builder->ctx);
    self.rows.push_back(std::string(entry.label) + (entry.is_enabled ? "" : " (disabled)"));
    self.actions.push_back(entry.action_id);
    return true;
  }
  static bool supports(const abi::clap_context_menu_builder*, abi::clap_context_menu_item_kind kind) {
    return kind == abi::CLAP_CONTEXT_MENU_ITEM_ENTRY;
  }
};

class ContextMenu : public ostrel_test::InProcessTest {
 protected:
  const abi::clap_plugin_context_menu& menus() { return ext<abi::clap_plugin_context_menu>(abi::CLAP_EXT_CONTEXT_MENU); }

  std::optional<Collected> populate(const abi::clap_context_menu_target* target) {
    Collected collected;
    const abi::clap_context_menu_builder builder{&collected, &Collected::add, &Collected::supports};
    if (!menus().populate(plugin, target, &builder)) return std::nullopt;
    return collected;
  }
};

TEST_F(ContextMenu, OfferedUnderTheCurrentAndTheDraftId) {
  EXPECT_NE(plugin->get_extension(plugin, abi::CLAP_EXT_CONTEXT_MENU), nullptr);
  EXPECT_EQ(plugin->get_extension(plugin, abi::CLAP_EXT_CONTEXT_MENU_COMPAT),
            plugin->get_extension(plugin, abi::CLAP_EXT_CONTEXT_MENU));
}

TEST_F(ContextMenu, ItemsForEachTarget) {
  const abi::clap_context_menu_target global{abi::CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL, 0};
  const abi::clap_context_menu_target bits{abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 4};
  struct Row {
    const char* name;
    const abi::clap_context_menu_target* target;
    std::vector<std::string> rows;
  } rows[] = {
      // Without a window nothing can show a panel; Init and Random need none.
      {"global", &global,
       {"Presets\u2026 (disabled)", "Save Preset\u2026 (disabled)", "Init", "Random", "Undo (disabled)",
        "Redo (disabled)"}},
      {"null is global", nullptr,
       {"Presets\u2026 (disabled)", "Save Preset\u2026 (disabled)", "Init", "Random", "Undo (disabled)",
        "Redo (disabled)"}},
      {"Bit Depth", &bits, {"Type a Value\u2026 (disabled)", "Reset to Default"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto collected = populate(row.target);
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->rows, row.rows);
  }
  for (const abi::clap_context_menu_target refused : {abi::clap_context_menu_target{abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 99},
                                                      abi::clap_context_menu_target{7, 0}}) {
    SCOPED_TRACE(refused.kind);
    EXPECT_FALSE(populate(&refused));
    EXPECT_FALSE(menus().perform(plugin, &refused, 0));
  }
}

TEST_F(ContextMenu, PerformingAnItemIsOneUndoableEdit) {
  const uint32_t bits = ostrel::index(Param::BitDepth);
  {
    auto edit = editor().model().edit(orvane::model::EditOrigin::Editor);
    edit.begin(bits);
    edit.set(bits, 9.0f);
    edit.end(bits);
  }
  const abi::clap_context_menu_target target{abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 4};
  const auto collected = populate(&target);
  ASSERT_TRUE(collected);
  EXPECT_TRUE(menus().perform(plugin, &target, collected->actions[1]));
  EXPECT_EQ(editor().model().value(bits), 4.0f);
  EXPECT_FALSE(menus().perform(plugin, &target, collected->actions[0])) << "disabled without a window";
  EXPECT_FALSE(menus().perform(plugin, &target, 17)) << "no such action";

  const abi::clap_context_menu_target global{abi::CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL, 0};
  const auto global_items = populate(&global);
  ASSERT_TRUE(global_items);
  EXPECT_EQ(global_items->rows[4], "Undo Bit Depth");
  EXPECT_TRUE(menus().perform(plugin, &global, global_items->actions[4]));
  EXPECT_EQ(editor().model().value(bits), 9.0f);
}

}  // namespace context_menu_test
