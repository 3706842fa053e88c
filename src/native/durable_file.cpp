/*
 * Thin layers over POSIX calls that return an errno value on failure and nothing on success. A
 * batch uses them in a fixed order: write each file, sync the file system, rename, then sync the
 * directories.
 */
#include "native/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/unique_fd.h"

namespace orvane::native {

std::optional<int> write_new_file(const std::filesystem::path& path, std::string_view text, Sync sync) {
  base::UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!file) return errno;
  std::optional<int> error;
  // A write may take only part of the text, so the loop resumes after the bytes accepted; EINTR
  // retries at the same offset.
  for (size_t done = 0; done < text.size() && !error;) {
    const ssize_t n = ::write(file.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (!error && sync == Sync::now && ::fsync(file.get()) != 0) error = errno;
  // Closing can fail too, but an earlier error is the one reported.
  if (const int closed = file.close(); closed != 0 && !error) error = closed;
  if (error) ::unlink(path.c_str());
  return error;
}

std::optional<int> sync_file_system(const std::filesystem::path& path) {
  const base::UniqueFd any(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!any) return errno;
  if (::syncfs(any.get()) != 0) return errno;
  return std::nullopt;
}

std::optional<int> sync_directory(const std::filesystem::path& dir) {
  const base::UniqueFd directory(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory) return errno;
  if (::fsync(directory.get()) != 0) return errno;
  return std::nullopt;
}

}  // namespace orvane::native
