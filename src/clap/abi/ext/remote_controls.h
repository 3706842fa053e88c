#pragma once
// Remote controls extension: pages of eight parameters a hardware controller maps to its knobs.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/id.h"
#include "clap/abi/plugin.h"
#include "clap/abi/version.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_remote_controls and clap_host_remote_controls.
inline constexpr char CLAP_EXT_REMOTE_CONTROLS[] = "clap.remote-controls/2";
/// The same extension under the id hosts used while it was a draft; the layout is identical.
inline constexpr char CLAP_EXT_REMOTE_CONTROLS_COMPAT[] = "clap.remote-controls.draft/2";

/// Controls on one page.
inline constexpr uint32_t CLAP_REMOTE_CONTROLS_COUNT = 8;

/// One page; an empty slot holds CLAP_INVALID_ID.
struct clap_remote_controls_page {
  char section_name[CLAP_NAME_SIZE];
  clap_id page_id;
  char page_name[CLAP_NAME_SIZE];
  clap_id param_ids[CLAP_REMOTE_CONTROLS_COUNT];
  /// True for a page that belongs to the loaded preset rather than to the device.
  bool is_for_preset;
};
static_assert(CStruct<clap_remote_controls_page>);
static_assert(offsetof(clap_remote_controls_page, page_id) == 256);
static_assert(offsetof(clap_remote_controls_page, page_name) == 260);
static_assert(offsetof(clap_remote_controls_page, param_ids) == 516);
static_assert(offsetof(clap_remote_controls_page, is_for_preset) == 548);
static_assert(sizeof(clap_remote_controls_page) == 552);

/// Plug-in side (main thread): the page count and one page by index.
struct clap_plugin_remote_controls {
  uint32_t (*count)(const clap_plugin* plugin);
  bool (*get)(const clap_plugin* plugin, uint32_t page_index, clap_remote_controls_page* page);
};
static_assert(CStruct<clap_plugin_remote_controls>);
static_assert(sizeof(clap_plugin_remote_controls) == 16);
static_assert(offsetof(clap_plugin_remote_controls, count) == 0);
static_assert(offsetof(clap_plugin_remote_controls, get) == 8);

/// Host side (main thread): the pages changed; a page matching what the user edits now.
struct clap_host_remote_controls {
  void (*changed)(const clap_host* host);
  void (*suggest_page)(const clap_host* host, clap_id page_id);
};
static_assert(CStruct<clap_host_remote_controls>);
static_assert(sizeof(clap_host_remote_controls) == 16);
static_assert(offsetof(clap_host_remote_controls, suggest_page) == 8);

}  // namespace orvane::clap::abi
