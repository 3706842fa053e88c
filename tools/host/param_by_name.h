#pragma once
// Parameters as a user names them on the command line: found by the name their plug-in
// gives them (letter case ignored), with values typed as numbers or as the plug-in's text.

#include <expected>
#include <string>
#include <string_view>

#include "clap/abi/id.h"
#include "host/instance.h"

namespace orvane::host {

/// A parameter found by name.
struct ParamRef {
  clap::abi::clap_id id;
  /// The name as the plug-in spells it, for messages.
  std::string name;
};

/// The parameter called `name`; the error lists the names there are.
std::expected<ParamRef, std::string> find_param(const PluginInstance& instance, std::string_view name);

/// A value as a user writes it: a plain number, or text the plug-in reads ("Mono", "250ms").
std::expected<double, std::string> read_value(const PluginInstance& instance, const ParamRef& param,
                                              const std::string& text);

}  // namespace orvane::host
