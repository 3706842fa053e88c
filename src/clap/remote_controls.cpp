// "clap.remote-controls": the product's controller pages, by host id. Pages are static data,
// so every call answers the same before and after init.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "clap/extensions.h"
#include "clap/instance.h"
#include "clap/main_call.h"

namespace orvane::clap {
namespace {

void copy_name(std::string_view text, char (&out)[abi::CLAP_NAME_SIZE]) {
  const size_t n = std::min(text.size(), sizeof out - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

uint32_t page_count(const abi::clap_plugin* plugin) noexcept {
  return on_main(plugin, "clap_plugin_remote_controls.count", Needs::Instance, 0u,
                 [](Clap& clap) { return static_cast<uint32_t>(clap.product().ui().remote_pages.size()); });
}

bool page_get(const abi::clap_plugin* plugin, uint32_t page_index, abi::clap_remote_controls_page* page) noexcept {
  return on_main(plugin, "clap_plugin_remote_controls.get", Needs::Instance, false, [&](Clap& clap) {
    const shell::PluginUi& ui = clap.product().ui();
    if (page == nullptr || page_index >= ui.remote_pages.size()) return false;
    const shell::RemotePage& source = ui.remote_pages[page_index];
    *page = {};
    copy_name(ui.name, page->section_name);
    copy_name(source.name, page->page_name);
    // The page's position is its id: pages never move while the plug-in is loaded.
    page->page_id = page_index;
    for (uint32_t slot = 0; slot < abi::CLAP_REMOTE_CONTROLS_COUNT; ++slot) {
      const uint32_t index = source.params[slot];
      page->param_ids[slot] = index < clap.table().size() ? clap.table()[index].id : abi::CLAP_INVALID_ID;
    }
    page->is_for_preset = false;
    return true;
  });
}

constexpr abi::clap_plugin_remote_controls REMOTE_CONTROLS_EXTENSION{&page_count, &page_get};

}  // namespace

const abi::clap_plugin_remote_controls* remote_controls_extension() noexcept { return &REMOTE_CONTROLS_EXTENSION; }

}  // namespace orvane::clap
