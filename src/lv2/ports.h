#pragma once
// The port layout every LV2 file of a product agrees on: one control input per parameter
// in table order, then the stereo audio ports. The description the build writes and the
// plug-in that connects the ports both read it from here.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/param.h"

namespace orvane::lv2 {

/// The audio ports after the controls, in port order.
inline constexpr std::string_view AUDIO_SYMBOLS[] = {"in_l", "in_r", "out_l", "out_r"};
/// How many of those are inputs.
inline constexpr uint32_t AUDIO_INPUTS = 2;

/// The port index of the first audio port.
inline uint32_t first_audio_port(std::span<const model::ParamSpec> table) { return static_cast<uint32_t>(table.size()); }

/// The control port's symbol for a parameter name: lower case, every other character an
/// underscore ("Bit Depth" is "bit_depth"), so it is a valid LV2 symbol.
std::string port_symbol(std::string_view name);

/// The plug-in's URI from its reverse-domain id; hosts store it in sessions, so it is
/// derived the same way in every build.
std::string plugin_uri(std::string_view id);
/// The editor's URI, beside the plug-in's.
std::string ui_uri(std::string_view id);
/// The URI the state blob is stored under.
std::string state_key_uri(std::string_view id);

}  // namespace orvane::lv2
