#pragma once
// Programming errors (a broken static table, a binding on the wrong control) stop the
// program at once with a message that names the fix; no user input ever reaches here.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace orvane::base {

/// Writes one line to stderr and aborts.
[[noreturn]] inline void fatal(std::string_view message) noexcept {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace orvane::base
