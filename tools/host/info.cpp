#include "host/info.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "clap/abi/ext/audio_ports.h"
#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/latency.h"
#include "clap/abi/ext/note_ports.h"
#include "clap/abi/ext/param_indication.h"
#include "clap/abi/ext/params.h"
#include "clap/abi/ext/preset_load.h"
#include "clap/abi/ext/remote_controls.h"
#include "clap/abi/ext/state.h"
#include "clap/abi/ext/state_context.h"
#include "clap/abi/ext/timer_support.h"
#include "host/host.h"
#include "host/instance.h"
#include "host/plugin_file.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

// The extension ids a scan asks about, in the order they are listed.
constexpr const char* KNOWN_EXTENSIONS[] = {
    abi::CLAP_EXT_AUDIO_PORTS, abi::CLAP_EXT_NOTE_PORTS, abi::CLAP_EXT_LATENCY,       abi::CLAP_EXT_PARAMS,
    abi::CLAP_EXT_STATE,       abi::CLAP_EXT_GUI,        abi::CLAP_EXT_TIMER_SUPPORT, abi::CLAP_EXT_STATE_CONTEXT,
    abi::CLAP_EXT_PRESET_LOAD, abi::CLAP_EXT_REMOTE_CONTROLS, abi::CLAP_EXT_PARAM_INDICATION,
};

// Walks an array that ends with a null pointer; a null array gives an empty string. The words "a"
// and "b" become "a, b".
std::string join(const char* const* words) {
  std::string text;
  for (; words != nullptr && *words != nullptr; ++words) text += (text.empty() ? "" : ", ") + std::string(*words);
  return text;
}

// Names follow the order of the tests, not of the bits, and a bit not tested here is dropped
// silently. A stepped, automatable parameter gives "stepped, automatable"; with no known bit set
// the text is empty.
std::string param_flags(uint32_t flags) {
  std::vector<std::string> names;
  if (flags & abi::CLAP_PARAM_IS_STEPPED) names.push_back("stepped");
  if (flags & abi::CLAP_PARAM_IS_ENUM) names.push_back("enum");
  if (flags & abi::CLAP_PARAM_IS_AUTOMATABLE) names.push_back("automatable");
  if (flags & abi::CLAP_PARAM_IS_HIDDEN) names.push_back("hidden");
  if (flags & abi::CLAP_PARAM_IS_READONLY) names.push_back("read-only");
  if (flags & abi::CLAP_PARAM_IS_MODULATABLE) names.push_back("modulatable");
  return fmt::format("{}", fmt::join(names, ", "));
}

void print_ports(const PluginInstance& instance, std::FILE* out) {
  const auto* ports = instance.extension<abi::clap_plugin_audio_ports>(abi::CLAP_EXT_AUDIO_PORTS);
  fmt::print(out, "audio ports:\n");
  if (ports == nullptr) {
    fmt::print(out, "  none\n");
    return;
  }
  // Inputs and outputs are indexed separately, each from 0, so the direction goes along with every
  // index.
  for (bool is_input : {true, false}) {
    const uint32_t count = ports->count(instance.plugin(), is_input);
    for (uint32_t i = 0; i < count; ++i) {
      // Zeroed anew for each port, so a field the plug-in leaves alone reads as zero or null
      // instead of the previous port's value; a null port_type prints as "unspecified".
      abi::clap_audio_port_info info{};
      if (!ports->get(instance.plugin(), i, is_input, &info)) continue;
      fmt::print(out, "  {:<6} id {} \"{}\": {} channel{} ({}){}\n", is_input ? "input" : "output", info.id, info.name,
                 info.channel_count, info.channel_count == 1 ? "" : "s", info.port_type ? info.port_type : "unspecified",
                 (info.flags & abi::CLAP_AUDIO_PORT_IS_MAIN) ? ", main" : "");
    }
  }
  const auto* notes = instance.extension<abi::clap_plugin_note_ports>(abi::CLAP_EXT_NOTE_PORTS);
  // Both directions are added up: one input and one output print as 2, and a plug-in without the
  // extension counts as 0.
  const uint32_t note_ports = notes ? notes->count(instance.plugin(), true) + notes->count(instance.plugin(), false) : 0;
  fmt::print(out, "note ports: {}\n", note_ports);
  const auto* latency = instance.extension<abi::clap_plugin_latency>(abi::CLAP_EXT_LATENCY);
  fmt::print(out, "latency: {} samples\n", latency ? latency->get(instance.plugin()) : 0);
}

void print_params(const PluginInstance& instance, std::FILE* out) {
  const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  if (params == nullptr) {
    fmt::print(out, "parameters: none\n");
    return;
  }
  const uint32_t count = params->count(instance.plugin());
  fmt::print(out, "parameters ({}):\n", count);
  // These widths repeat those of the row format in the loop below; change both together or the
  // columns no longer line up.
  fmt::print(out, "  {:>4}  {:<12} {:>8} {:>8} {:>9}  {:<12} {}\n", "id", "name", "min", "max", "default",
             "shown as", "flags");
  for (uint32_t i = 0; i < count; ++i) {
    abi::clap_param_info info{};
    // A parameter the plug-in will not describe is skipped, so there can be fewer rows than the
    // count in the heading.
    if (!params->get_info(instance.plugin(), i, &info)) continue;
    char text[256] = "";
    // A failed conversion may have left part of a text in the buffer; cutting it to empty leaves
    // the column blank while the numeric default is still printed.
    if (!params->value_to_text(instance.plugin(), info.id, info.default_value, text, sizeof text)) text[0] = '\0';
    fmt::print(out, "  {:>4}  {:<12} {:>8g} {:>8g} {:>9g}  {:<12} {}\n", info.id, info.name, info.min_value,
               info.max_value, info.default_value, text, param_flags(info.flags));
  }
}

void print_remote_pages(const PluginInstance& instance, std::FILE* out) {
  const auto* remote = instance.extension<abi::clap_plugin_remote_controls>(abi::CLAP_EXT_REMOTE_CONTROLS);
  const uint32_t count = remote != nullptr ? remote->count(instance.plugin()) : 0;
  if (count == 0) {
    fmt::print(out, "remote-control pages: none\n");
    return;
  }
  const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  auto name_of = [&](abi::clap_id id) -> std::string {
    if (id == abi::CLAP_INVALID_ID) return "-";
    for (uint32_t i = 0; params != nullptr && i < params->count(instance.plugin()); ++i) {
      abi::clap_param_info info{};
      if (params->get_info(instance.plugin(), i, &info) && info.id == id) return info.name;
    }
    return fmt::format("id {}", id);
  };
  fmt::print(out, "remote-control pages ({}):\n", count);
  for (uint32_t p = 0; p < count; ++p) {
    abi::clap_remote_controls_page page{};
    if (!remote->get(instance.plugin(), p, &page)) continue;
    std::vector<std::string> slots;
    for (abi::clap_id id : page.param_ids) slots.push_back(name_of(id));
    fmt::print(out, "  {} / {}: {}\n", page.section_name, page.page_name, fmt::join(slots, ", "));
  }
}

}  // namespace

int run_info(const std::string& path, std::FILE* out) {
  auto file = PluginFile::open(path);
  if (!file) {
    fmt::print(stderr, "orvane-host: {}\n", file.error());
    return 1;
  }
  const auto& factory = file->factory();
  const uint32_t count = factory.get_plugin_count(&factory);
  Host host;
  host.set_echo_log(true);
  for (uint32_t p = 0; p < count; ++p) {
    const abi::clap_plugin_descriptor* desc = factory.get_plugin_descriptor(&factory, p);
    if (desc == nullptr) continue;
    fmt::print(out, "{} {} by {}\n", desc->name, desc->version ? desc->version : "", desc->vendor ? desc->vendor : "");
    fmt::print(out, "  id:       {}\n  features: {}\n  CLAP:     {}.{}.{}\n  file:     {}\n", desc->id,
               join(desc->features), desc->clap_version.major, desc->clap_version.minor, desc->clap_version.revision,
               path);
    auto instance = PluginInstance::create(*file, host, desc->id);
    if (!instance) {
      fmt::print(stderr, "orvane-host: {}\n", instance.error());
      return 1;
    }
    std::vector<std::string> offered;
    for (const char* id : KNOWN_EXTENSIONS) {
      if (instance->plugin()->get_extension(instance->plugin(), id) != nullptr) offered.emplace_back(id);
    }
    fmt::print(out, "extensions: {}\n", fmt::join(offered, ", "));
    print_ports(*instance, out);
    print_params(*instance, out);
    print_remote_pages(*instance, out);
  }
  return 0;
}

}  // namespace orvane::host
