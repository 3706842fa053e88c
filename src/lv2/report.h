#pragma once
// Detail an LV2 host cannot show goes to standard error as one line, the plug-in id, a
// colon and the detail, as the CLAP build writes it.

#include <cstdio>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::lv2 {

inline void report_detail(std::string_view id, std::string_view detail) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(id.size()), id.data(), static_cast<int>(detail.size()),
               detail.data());
}

/// The handle a host keeps for a made object, or null after reporting why it was not made.
template <typename T>
T* released(std::string_view id, std::expected<std::unique_ptr<T>, std::string> made) {
  if (!made) {
    report_detail(id, made.error());
    return nullptr;
  }
  return made->release();
}

}  // namespace orvane::lv2
