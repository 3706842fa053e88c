// Arbitrary bytes as what a dialog program printed. zenity and kdialog print the chosen
// path on a line of its own, but a program may print warnings, partial lines or anything
// else first: whatever it printed, the answer taken is an absolute path that is exactly
// its first line, without a NUL the system would cut the name at.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "native/dialogs/child_dialog.h"

using ostrel_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view printed(reinterpret_cast<const char*>(data), size);
  const auto path = orvane::native::chosen_path(printed);
  if (!path) return 0;
  check(path->starts_with('/'), "a chosen path that is not absolute");
  check(path->find('\0') == std::string_view::npos, "a chosen path holds a NUL");
  check(path->find('\n') == std::string_view::npos, "a chosen path spans lines");
  check(printed.starts_with(*path), "a chosen path that is not the first line printed");
  return 0;
}
