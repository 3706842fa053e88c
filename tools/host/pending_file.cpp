#include "host/pending_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

namespace orvane::host {

namespace {

// Name clashes with a random 64-bit suffix mean someone is guessing; give up rather than
// loop for ever.
constexpr int MAX_ATTEMPTS = 64;

std::expected<uint64_t, int> random_word() {
  uint64_t word = 0;
  if (getrandom(&word, sizeof word, 0) != static_cast<ssize_t>(sizeof word)) return std::unexpected(errno);
  return word;
}

}  // namespace

std::expected<PendingFile, std::string> PendingFile::create(const std::string& final_path) {
  const std::filesystem::path final(final_path);
  auto cannot = [&](int error) { return std::unexpected(fmt::format("cannot write {}: {}", final_path, std::strerror(error))); };
  for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
    const auto word = random_word();
    if (!word) return cannot(word.error());
    std::string temp = (final.parent_path() / fmt::format(".{}.{:016x}.partial", final.filename().string(), *word)).string();
    // O_EXCL makes the name ours alone: an existing file or symbolic link there fails the
    // open instead of being written through. The mode is the usual 0666 less the umask.
    base::UniqueFd fd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd) return PendingFile(final_path, std::move(temp), std::move(fd));
    if (errno != EEXIST) return cannot(errno);
  }
  return cannot(EEXIST);
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : final_(std::move(other.final_)),
      temp_(std::move(other.temp_)),
      fd_(std::move(other.fd_)),
      committed_(std::exchange(other.committed_, true)) {}

PendingFile::~PendingFile() {
  if (committed_) return;
  fd_.close();
  ::unlink(temp_.c_str());
}

std::unexpected<std::string> PendingFile::failure(int error) const {
  return std::unexpected(fmt::format("cannot write {}: {}", final_, std::strerror(error)));
}

std::expected<void, std::string> PendingFile::write(const void* bytes, size_t size) {
  const auto* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fd_.get(), at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failure(n < 0 ? errno : ENOSPC);
    at += n;
    size -= static_cast<size_t>(n);
  }
  return {};
}

std::expected<void, std::string> PendingFile::commit() {
  // Some file systems report a full disk only when the data is flushed or the file closed.
  if (::fsync(fd_.get()) != 0) return failure(errno);
  if (const int error = fd_.close(); error != 0) return failure(error);
  if (::rename(temp_.c_str(), final_.c_str()) != 0) return failure(errno);
  committed_ = true;
  return {};
}

}  // namespace orvane::host
