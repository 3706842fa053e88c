#pragma once
// The bundle's Turtle files, written at build time from a product's identity and parameter
// table, so the ports a host reads can never drift from the ones the plug-in connects.

#include <span>
#include <string>
#include <string_view>

#include "model/param.h"

namespace orvane::lv2 {

/// What the description names besides the table.
struct BundleInfo {
  std::string_view id;
  std::string_view name;
  std::string_view vendor;
  std::string_view version;
  /// File names inside the bundle.
  std::string_view binary;
  std::string_view ui_binary;
  std::string_view plugin_ttl;
  std::span<const model::ParamSpec> params;
};

/// manifest.ttl: the plug-in and its editor, with the file that describes each.
std::string manifest_ttl(const BundleInfo& info);
/// The plug-in's description: ports, properties, features and extension data.
std::string plugin_ttl(const BundleInfo& info);

}  // namespace orvane::lv2
