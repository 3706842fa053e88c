#pragma once
// The one way a fuzz target reports a broken property: a line naming it, then an abort,
// which libFuzzer records as a crash with the input that caused it.

#include <string_view>

#include "base/fatal.h"

namespace ostrel_fuzz {

inline void check(bool ok, std::string_view what) {
  if (!ok) orvane::base::fatal(what);
}

}  // namespace ostrel_fuzz
