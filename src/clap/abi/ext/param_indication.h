#pragma once
// Parameter indication extension: the host tells the plug-in which parameters it maps to a
// controller or automates, with its colour for each, so the plug-in's controls can show it.

#include <cstddef>
#include <cstdint>

#include "clap/abi/id.h"
#include "clap/abi/plugin.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_param_indication.
inline constexpr char CLAP_EXT_PARAM_INDICATION[] = "clap.param-indication/4";
/// The same extension under its draft id; the layout is identical.
inline constexpr char CLAP_EXT_PARAM_INDICATION_COMPAT[] = "clap.param-indication.draft/4";

/// A colour of 8-bit channels, alpha first.
struct clap_color {
  uint8_t alpha;
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};
static_assert(CStruct<clap_color>);
static_assert(sizeof(clap_color) == 4);
static_assert(offsetof(clap_color, blue) == 3);

/// What the host does with a parameter's automation.
enum clap_param_indication_automation : uint32_t {
  CLAP_PARAM_INDICATION_AUTOMATION_NONE = 0,
  CLAP_PARAM_INDICATION_AUTOMATION_PRESENT = 1,
  CLAP_PARAM_INDICATION_AUTOMATION_PLAYING = 2,
  CLAP_PARAM_INDICATION_AUTOMATION_RECORDING = 3,
  /// The user is adjusting a parameter whose automation would otherwise play.
  CLAP_PARAM_INDICATION_AUTOMATION_OVERRIDING = 4,
};

/// Plug-in side (main thread); a null colour leaves the choice to the plug-in. Indications
/// are off by default and never saved.
struct clap_plugin_param_indication {
  void (*set_mapping)(const clap_plugin* plugin, clap_id param_id, bool has_mapping, const clap_color* color,
                      const char* label, const char* description);
  void (*set_automation)(const clap_plugin* plugin, clap_id param_id, uint32_t automation_state,
                         const clap_color* color);
};
static_assert(CStruct<clap_plugin_param_indication>);
static_assert(sizeof(clap_plugin_param_indication) == 16);
static_assert(offsetof(clap_plugin_param_indication, set_mapping) == 0);
static_assert(offsetof(clap_plugin_param_indication, set_automation) == 8);

}  // namespace orvane::clap::abi
