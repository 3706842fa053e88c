#include "presets/import_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "base/os_error.h"
#include "base/unique_fd.h"
#include "base/utf8.h"

namespace orvane::presets {
namespace {

constexpr const char* NOT_REGULAR = "it isn't a regular file";

std::string too_large() { return fmt::format("it is larger than {} MiB", IMPORT_FILE_LIMIT >> 20); }

// Why a file of this kind and size is not read; nothing for a regular file within the limit.
std::optional<std::string> refusal(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return base::os_error(EISDIR);
  if (!S_ISREG(info.st_mode)) return std::string(NOT_REGULAR);
  if (static_cast<size_t>(info.st_size) > IMPORT_FILE_LIMIT) return too_large();
  return std::nullopt;
}

}  // namespace

std::expected<std::string, std::string> read_import_file(const std::string& path) {
  return read_text_at(AT_FDCWD, path.c_str());
}

std::expected<std::string, std::string> read_text_at(int dir, const char* name) {
  // Step 1: only what is a regular file now is opened at all, so no device is ever touched.
  struct stat info {};
  if (::fstatat(dir, name, &info, 0) != 0) return std::unexpected(base::os_error(errno));
  if (auto refused = refusal(info)) return std::unexpected(std::move(*refused));

  // Step 2: a pipe put in its place since step 1 would block a plain open until some
  // writer came; without blocking it opens at once and the check on the open file refuses it.
  base::UniqueFd file(::openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) return std::unexpected(base::os_error(errno));
  if (::fstat(file.get(), &info) != 0) return std::unexpected(base::os_error(errno));
  if (auto refused = refusal(info)) return std::unexpected(std::move(*refused));

  // Step 3: at most one byte past the limit, so a file that grows meanwhile is still refused.
  std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
  size_t done = 0;
  while (done <= IMPORT_FILE_LIMIT) {
    if (done == text.size()) text.resize(std::min(text.size() * 2, IMPORT_FILE_LIMIT + 1));
    const ssize_t n = ::read(file.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(base::os_error(errno));
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > IMPORT_FILE_LIMIT) return std::unexpected(too_large());
  text.resize(done);
  if (!base::valid_utf8(text)) return std::unexpected(std::string("the file is not UTF-8 text"));
  return text;
}

}  // namespace orvane::presets
