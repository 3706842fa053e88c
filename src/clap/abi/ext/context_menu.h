#pragma once
// Context-menu extension: the host and the plug-in hand each other menu items for a target
// (the whole plug-in or one parameter), perform each other's items, and the plug-in may ask
// the host to pop up its own menu, with the plug-in's items in it, where the user clicked.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/id.h"
#include "clap/abi/plugin.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_context_menu and clap_host_context_menu.
inline constexpr char CLAP_EXT_CONTEXT_MENU[] = "clap.context-menu/1";
/// The id of the same extension while it was a draft; hosts of that time ask for this one.
inline constexpr char CLAP_EXT_CONTEXT_MENU_COMPAT[] = "clap.context-menu.draft/0";

/// Target kinds: the plug-in as a whole, or the parameter named by the target's id.
inline constexpr uint32_t CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL = 0;
inline constexpr uint32_t CLAP_CONTEXT_MENU_TARGET_KIND_PARAM = 1;

/// What a menu is for; a null target means the global one.
struct clap_context_menu_target {
  uint32_t kind;
  clap_id id;
};
static_assert(CStruct<clap_context_menu_target>);
static_assert(sizeof(clap_context_menu_target) == 8);
static_assert(offsetof(clap_context_menu_target, kind) == 0);
static_assert(offsetof(clap_context_menu_target, id) == 4);

/// Item kinds and the record each one's data points at (none for the separator and the
/// end of a submenu).
using clap_context_menu_item_kind = uint32_t;
inline constexpr clap_context_menu_item_kind CLAP_CONTEXT_MENU_ITEM_ENTRY = 0;
inline constexpr clap_context_menu_item_kind CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY = 1;
inline constexpr clap_context_menu_item_kind CLAP_CONTEXT_MENU_ITEM_SEPARATOR = 2;
inline constexpr clap_context_menu_item_kind CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU = 3;
inline constexpr clap_context_menu_item_kind CLAP_CONTEXT_MENU_ITEM_END_SUBMENU = 4;
inline constexpr clap_context_menu_item_kind CLAP_CONTEXT_MENU_ITEM_TITLE = 5;

/// A clickable row; a disabled one is greyed out.
struct clap_context_menu_entry {
  const char* label;
  bool is_enabled;
  clap_id action_id;
};
static_assert(CStruct<clap_context_menu_entry>);
static_assert(sizeof(clap_context_menu_entry) == 16);
static_assert(offsetof(clap_context_menu_entry, label) == 0);
static_assert(offsetof(clap_context_menu_entry, is_enabled) == 8);
static_assert(offsetof(clap_context_menu_entry, action_id) == 12);

/// A clickable row with a check mark.
struct clap_context_menu_check_entry {
  const char* label;
  bool is_enabled;
  bool is_checked;
  clap_id action_id;
};
static_assert(CStruct<clap_context_menu_check_entry>);
static_assert(sizeof(clap_context_menu_check_entry) == 16);
static_assert(offsetof(clap_context_menu_check_entry, label) == 0);
static_assert(offsetof(clap_context_menu_check_entry, is_enabled) == 8);
static_assert(offsetof(clap_context_menu_check_entry, is_checked) == 9);
static_assert(offsetof(clap_context_menu_check_entry, action_id) == 12);

/// A heading row.
struct clap_context_menu_item_title {
  const char* title;
  bool is_enabled;
};
static_assert(CStruct<clap_context_menu_item_title>);
static_assert(sizeof(clap_context_menu_item_title) == 16);
static_assert(offsetof(clap_context_menu_item_title, title) == 0);
static_assert(offsetof(clap_context_menu_item_title, is_enabled) == 8);

/// The row that opens a submenu, up to the matching end.
struct clap_context_menu_submenu {
  const char* label;
  bool is_enabled;
};
static_assert(CStruct<clap_context_menu_submenu>);
static_assert(sizeof(clap_context_menu_submenu) == 16);
static_assert(offsetof(clap_context_menu_submenu, label) == 0);
static_assert(offsetof(clap_context_menu_submenu, is_enabled) == 8);

/// Collects items, on the thread that handed it out; true when the item was taken.
struct clap_context_menu_builder {
  void* ctx;
  bool (*add_item)(const clap_context_menu_builder* builder, clap_context_menu_item_kind item_kind,
                   const void* item_data);
  bool (*supports)(const clap_context_menu_builder* builder, clap_context_menu_item_kind item_kind);
};
static_assert(CStruct<clap_context_menu_builder>);
static_assert(sizeof(clap_context_menu_builder) == 24);
static_assert(offsetof(clap_context_menu_builder, ctx) == 0);
static_assert(offsetof(clap_context_menu_builder, add_item) == 8);
static_assert(offsetof(clap_context_menu_builder, supports) == 16);

/// Plug-in side; main thread, true on success.
struct clap_plugin_context_menu {
  bool (*populate)(const clap_plugin* plugin, const clap_context_menu_target* target,
                   const clap_context_menu_builder* builder);
  bool (*perform)(const clap_plugin* plugin, const clap_context_menu_target* target, clap_id action_id);
};
static_assert(CStruct<clap_plugin_context_menu>);
static_assert(sizeof(clap_plugin_context_menu) == 16);
static_assert(offsetof(clap_plugin_context_menu, populate) == 0);
static_assert(offsetof(clap_plugin_context_menu, perform) == 8);

/// Host side; main thread, true on success. For an embedded editor, `popup`'s x and y are
/// relative to the plug-in's window; `can_popup` may change once a window exists.
struct clap_host_context_menu {
  bool (*populate)(const clap_host* host, const clap_context_menu_target* target,
                   const clap_context_menu_builder* builder);
  bool (*perform)(const clap_host* host, const clap_context_menu_target* target, clap_id action_id);
  bool (*can_popup)(const clap_host* host);
  bool (*popup)(const clap_host* host, const clap_context_menu_target* target, int32_t screen_index, int32_t x,
                int32_t y);
};
static_assert(CStruct<clap_host_context_menu>);
static_assert(sizeof(clap_host_context_menu) == 32);
static_assert(offsetof(clap_host_context_menu, populate) == 0);
static_assert(offsetof(clap_host_context_menu, perform) == 8);
static_assert(offsetof(clap_host_context_menu, can_popup) == 16);
static_assert(offsetof(clap_host_context_menu, popup) == 24);

}  // namespace orvane::clap::abi
