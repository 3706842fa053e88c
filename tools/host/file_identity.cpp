/*
 * Compares files by what the system says they are rather than by the spelling of their paths.
 * Outputs are identified first, then each is checked against the inputs and the outputs before it;
 * the first match becomes the error.
 */
#include "host/file_identity.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace orvane::host {

namespace {

// A file by device and inode; a file yet to be made by its folder's and its own name.
struct Identity {
  dev_t device;
  ino_t inode;
  std::string name;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return Identity{st.st_dev, st.st_ino, {}};
  const std::filesystem::path p(path);
  // A bare name such as "out.wav" has no parent path, so its folder is the current directory.
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino, p.filename().string()};
}

std::unexpected<std::string> clash(const NamedPath& output, const NamedPath& other) {
  return std::unexpected(fmt::format("cannot write {}: it is the same file as the {} {}", output.path, other.role,
                                     other.path));
}

}  // namespace

std::expected<void, std::string> check_outputs_spare_inputs(std::span<const NamedPath> inputs,
                                                            std::span<const NamedPath> outputs) {
  std::vector<std::optional<Identity>> written;
  for (const NamedPath& output : outputs) written.push_back(identity(output.path));
  for (size_t o = 0; o < outputs.size(); ++o) {
    // With neither the file nor its folder found there is nothing to compare, so the output passes
    // here.
    if (!written[o]) continue;
    for (const NamedPath& input : inputs) {
      const auto read = identity(input.path);
      // An empty name marks a file that exists; inputs yet to be made are passed over.
      if (read && read->name.empty() && *read == *written[o]) return clash(outputs[o], input);
    }
    for (size_t earlier = 0; earlier < o; ++earlier) {
      if (written[earlier] == written[o]) return clash(outputs[o], outputs[earlier]);
    }
  }
  return {};
}

}  // namespace orvane::host
