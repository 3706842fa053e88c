/*
 * Turns the parameter names and values a user types into the ids and doubles the plug-in works
 * with. A ParamRef from find_param is what read_value needs to interpret the text for that
 * parameter.
 */
#include "host/param_by_name.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "clap/abi/ext/params.h"
#include "host/typed_value.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char matters: std::tolower is undefined for negative values, which bytes of a
  // UTF-8 name can be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::expected<ParamRef, std::string> find_param(const PluginInstance& instance, std::string_view name) {
  const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  if (params == nullptr) return std::unexpected("the plug-in has no parameters");
  std::vector<std::string> known;
  for (uint32_t i = 0; i < params->count(instance.plugin()); ++i) {
    abi::clap_param_info info{};
    if (!params->get_info(instance.plugin(), i, &info)) continue;
    // The first match in the plug-in's order wins when names differ only in case.
    if (lower(info.name) == lower(name)) return ParamRef{info.id, info.name};
    known.emplace_back(info.name);
  }
  return std::unexpected(fmt::format("unknown parameter \"{}\" (known: {})", name, fmt::join(known, ", ")));
}

std::expected<double, std::string> read_value(const PluginInstance& instance, const ParamRef& param,
                                              const std::string& text) {
  const auto typed = read_typed_value(text);
  if (!typed) return std::unexpected(fmt::format("\"{}\" {} for {}", text, typed.error(), param.name));
  // Two layers: the outer one holds an error, the inner one is empty when the text is not a plain
  // number, and then the plug-in is asked to read it.
  if (*typed) return **typed;
  const auto* params = instance.extension<abi::clap_plugin_params>(abi::CLAP_EXT_PARAMS);
  double value = 0;
  if (params->text_to_value(instance.plugin(), param.id, text.c_str(), &value)) return value;
  return std::unexpected(fmt::format("\"{}\" is not a value for {}", text, param.name));
}

}  // namespace orvane::host
