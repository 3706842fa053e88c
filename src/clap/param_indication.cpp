// "clap.param-indication": the host's mapping and automation colours on the controls. An
// automation the host has for a parameter says more than a controller mapped to it, so its
// colour wins while both are set.

#include <cstdint>

#include "clap/extensions.h"
#include "clap/instance.h"
#include "clap/main_call.h"

namespace orvane::clap {
namespace {

// For a host that names no colour: a light grey that reads on the dark faceplate.
constexpr uint32_t PLAIN = 0xFFE0E0E0;

uint32_t argb(const abi::clap_color* color) {
  if (color == nullptr) return PLAIN;
  return uint32_t{color->alpha} << 24 | uint32_t{color->red} << 16 | uint32_t{color->green} << 8 | color->blue;
}

// Records one parameter's mapping or automation colour (0: none) and shows the one in force.
void indicate(Clap& clap, abi::clap_id id, bool automation, uint32_t colour) {
  const auto index = clap.shared()->params.index(id);
  if (!index) return;
  MainThread& main = *clap.main();
  auto& marks = automation ? main.automation_colours : main.mapping_colours;
  marks.resize(clap.table().size(), 0);
  marks[*index] = colour;
  auto editor = main.editor.try_borrow_mut();
  if (!editor) return;  // a re-entrant call; the next indication brings the editor up to date
  for (size_t i = 0; i < clap.table().size(); ++i) {
    const uint32_t automated = i < main.automation_colours.size() ? main.automation_colours[i] : 0;
    const uint32_t mapped = i < main.mapping_colours.size() ? main.mapping_colours[i] : 0;
    (*editor)->set_indication(static_cast<uint32_t>(i), automated != 0 ? automated : mapped);
  }
}

void set_mapping(const abi::clap_plugin* plugin, abi::clap_id param_id, bool has_mapping, const abi::clap_color* color,
                 const char*, const char*) noexcept {
  on_main(plugin, "clap_plugin_param_indication.set_mapping", Needs::Init,
          [&](Clap& clap) { indicate(clap, param_id, false, has_mapping ? argb(color) : 0); });
}

void set_automation(const abi::clap_plugin* plugin, abi::clap_id param_id, uint32_t state,
                    const abi::clap_color* color) noexcept {
  on_main(plugin, "clap_plugin_param_indication.set_automation", Needs::Init, [&](Clap& clap) {
    indicate(clap, param_id, true, state == abi::CLAP_PARAM_INDICATION_AUTOMATION_NONE ? 0 : argb(color));
  });
}

constexpr abi::clap_plugin_param_indication PARAM_INDICATION_EXTENSION{&set_mapping, &set_automation};

}  // namespace

const abi::clap_plugin_param_indication* param_indication_extension() noexcept { return &PARAM_INDICATION_EXTENSION; }

}  // namespace orvane::clap
