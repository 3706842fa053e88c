#pragma once
// Which file a path leads to, so that a command never writes over a file it reads (or
// one output over another), however the two paths are spelled: through ".", "..", a
// symbolic link or a hard link, they lead to the same device and inode.

#include <expected>
#include <span>
#include <string>

namespace orvane::host {

/// One file a command reads or writes, by the name the user gave.
struct NamedPath {
  /// What the user called it, e.g. "--state-out".
  const char* role;
  std::string path;
};

/// Refuses when an output leads to the same file as an input or as another output; the
/// error is one line for the user. Inputs that do not exist are skipped (opening them
/// reports that), and two outputs that do not exist yet are compared by folder and name.
std::expected<void, std::string> check_outputs_spare_inputs(std::span<const NamedPath> inputs,
                                                            std::span<const NamedPath> outputs);

}  // namespace orvane::host
