// "clap.context-menu/1": the editor's menu items offered to the host's own menus, and the
// host's popup asked for where the user right-clicks a control. The items are the very
// ones the editor's own menus show, so both routes do the same thing.

#include <cmath>
#include <span>
#include <vector>

#include "clap/extensions.h"
#include "clap/host_extension.h"
#include "clap/instance.h"
#include "clap/main_call.h"
#include "editor/view/context_menus.h"
#include "native/window.h"

namespace orvane::clap {
namespace {

using Target = abi::clap_context_menu_target;

// What a target names: the whole plug-in (no parameter) or one parameter's index; not
// served for a kind we do not know or an id outside the table.
struct Served {
  bool served = false;
  std::optional<uint32_t> param;
};

Served target_param(Clap& clap, const Target* target) {
  if (target == nullptr || target->kind == abi::CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL) return {true, std::nullopt};
  if (target->kind != abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM) return {};
  const auto index = clap.shared()->params.index(target->id);
  if (!index) return {};
  return {true, *index};
}

bool populate(const abi::clap_plugin* plugin, const Target* target, const abi::clap_context_menu_builder* builder) noexcept {
  return on_main(plugin, "clap_plugin_context_menu.populate", Needs::Init, false, [&](Clap& clap) {
    if (builder == nullptr || builder->add_item == nullptr) return false;
    const Served served = target_param(clap, target);
    if (!served.served) return false;
    MainThread& main = *clap.main();
    std::vector<editor::MenuItem> items;
    {
      auto state = main.pumped_editor();
      if (!state) return false;
      items = editor::host_items(**state, served.param, main.window.has_value());
    }
    // The host may call back into us from add_item; the editor is not held by then.
    for (size_t i = 0; i < items.size(); ++i) {
      const abi::clap_context_menu_entry entry{items[i].label.c_str(), items[i].enabled, static_cast<abi::clap_id>(i)};
      if (!builder->add_item(builder, abi::CLAP_CONTEXT_MENU_ITEM_ENTRY, &entry)) return false;
    }
    return true;
  });
}

bool perform(const abi::clap_plugin* plugin, const Target* target, abi::clap_id action_id) noexcept {
  return on_main(plugin, "clap_plugin_context_menu.perform", Needs::Init, false, [&](Clap& clap) {
    const Served served = target_param(clap, target);
    if (!served.served) return false;
    MainThread& main = *clap.main();
    bool done = false;
    {
      auto state = main.pumped_editor();
      if (!state) return false;
      done = editor::perform_host_item(**state, served.param, main.window.has_value(), action_id);
    }
    main.request_flush_if_wanted();
    if (done && main.window) main.window->tick();
    return done;
  });
}

constexpr abi::clap_plugin_context_menu CONTEXT_MENU_EXTENSION{&populate, &perform};

}  // namespace

const abi::clap_plugin_context_menu* context_menu_extension() noexcept { return &CONTEXT_MENU_EXTENSION; }

const abi::clap_host_context_menu* host_context_menu(const abi::clap_host* host) noexcept {
  if (const auto* menus = host_extension<abi::clap_host_context_menu>(host)) return menus;
  if (host == nullptr || host->get_extension == nullptr) return nullptr;
  return static_cast<const abi::clap_host_context_menu*>(host->get_extension(host, abi::CLAP_EXT_CONTEXT_MENU_COMPAT));
}

namespace {

// The host's entries as a builder hands them to us; the other kinds are declined.
bool add_host_item(const abi::clap_context_menu_builder* builder, abi::clap_context_menu_item_kind kind,
                   const void* data) noexcept {
  if (kind != abi::CLAP_CONTEXT_MENU_ITEM_ENTRY || data == nullptr) return false;
  const auto& entry = *static_cast<const abi::clap_context_menu_entry*>(data);
  if (entry.label == nullptr) return false;
  try {
    static_cast<std::vector<editor::HostItem>*>(builder->ctx)->push_back({entry.label, entry.is_enabled, entry.action_id});
    return true;
  } catch (...) {
    return false;
  }
}

bool supports_entries(const abi::clap_context_menu_builder*, abi::clap_context_menu_item_kind kind) noexcept {
  return kind == abi::CLAP_CONTEXT_MENU_ITEM_ENTRY;
}

}  // namespace

void MainThread::offer_host_menu() {
  const auto* menus = host_context_menu(host);
  const bool popup = menus != nullptr && menus->can_popup != nullptr && menus->popup != nullptr && menus->can_popup(host);
  auto borrowed = editor.try_borrow_mut();
  if (!borrowed) return;
  editor::HostMenu& menu = (*borrowed)->host_menu();
  menu.offer_popup(popup);
  if (menus == nullptr || menus->populate == nullptr || menus->perform == nullptr) return;
  // Asked while the editor's own menu opens: a host only adds its entries to our builder.
  const abi::clap_host* h = host;
  std::span<const model::ParamSpec> table = (*borrowed)->model().params();
  menu.set_items([h, menus, table](uint32_t param) {
    std::vector<editor::HostItem> items;
    const Target target{abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, table[param].id};
    const abi::clap_context_menu_builder builder{&items, &add_host_item, &supports_entries};
    if (!menus->populate(h, &target, &builder)) items.clear();
    return items;
  });
}

void MainThread::take_editor_requests() {
  take_editor_zoom();
  take_host_menu();
  std::optional<std::pair<uint32_t, uint32_t>> asked;
  abi::clap_id id = abi::CLAP_INVALID_ID;
  if (auto borrowed = editor.try_borrow_mut()) {
    asked = (*borrowed)->host_menu().take_perform();
    if (asked) id = (*borrowed)->model().param_spec(asked->first).id;
  }
  const auto* menus = host_context_menu(host);
  if (!asked || menus == nullptr || menus->perform == nullptr) return;
  const Target target{abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, id};
  (void)menus->perform(host, &target, asked->second);
}

void MainThread::take_host_menu() {
  std::optional<editor::HostMenuRequest> asked;
  abi::clap_id id = abi::CLAP_INVALID_ID;
  if (auto borrowed = editor.try_borrow_mut()) {
    asked = (*borrowed)->host_menu().take_popup();
    if (asked) id = (*borrowed)->model().param_spec(asked->param).id;
  }
  if (!asked || !window) return;
  // The host places its menu in the window's pixels, where the press was.
  const double pixels = zoom * scale();
  const auto* menus = host_context_menu(host);
  const Target target{abi::CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, id};
  if (menus != nullptr && menus->popup != nullptr &&
      menus->popup(host, &target, 0, static_cast<int32_t>(std::lround(asked->at.x * pixels)),
                   static_cast<int32_t>(std::lround(asked->at.y * pixels)))) {
    return;
  }
  if (auto borrowed = editor.try_borrow_mut()) {
    editor::EditorState& state = **borrowed;
    state.queue_panel(editor::context_menu(editor::control_items(state, asked->control, asked->param), asked->at,
                                           state.layout().size, static_cast<float>(pixels)));
  }
  window->tick();
}

}  // namespace orvane::clap
