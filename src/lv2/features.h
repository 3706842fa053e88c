#pragma once
// The data a host passed for one feature URI.

#include <lv2/core/lv2.h>

#include <cstring>

namespace orvane::lv2 {

/// The feature's data, or null when the host did not pass `uri`.
inline const void* find_feature(const LV2_Feature* const* features, const char* uri) {
  for (auto f = features; f != nullptr && *f != nullptr; ++f) {
    if (std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  }
  return nullptr;
}

}  // namespace orvane::lv2
