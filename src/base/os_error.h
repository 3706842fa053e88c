#pragma once
// How a failed system call reads in a message: the system's own wording plus the error
// number, so a user's report names the exact error whatever the wording's language.

#include <expected>
#include <string>
#include <system_error>

namespace orvane::base {

/// The system's description of `code` and its number, e.g. "Permission denied (os error 13)".
inline std::string os_error(int code) {
  return std::generic_category().message(code) + " (os error " + std::to_string(code) + ")";
}

/// A failed call on `path` as an error value: "<path>: <os_error(code)>".
inline std::unexpected<std::string> os_failure(const std::string& path, int code) {
  return std::unexpected(path + ": " + os_error(code));
}

}  // namespace orvane::base
