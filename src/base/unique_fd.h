#pragma once
// The owner of one file descriptor: closed exactly once, when the owner goes.

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orvane::base {

/// A move-only file descriptor; -1 holds nothing.
class UniqueFd {
 public:
  /// Takes ownership of `fd` (-1 for none, as a failed open returns).
  explicit UniqueFd(int fd = -1) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  /// The descriptor, still owned here.
  int get() const noexcept { return fd_; }
  /// True when a descriptor is held.
  explicit operator bool() const noexcept { return fd_ >= 0; }
  /// Closes the descriptor now; 0, or the error number of a close that failed (a
  /// written file's last data may be reported lost only here).
  int close() noexcept {
    const int fd = std::exchange(fd_, -1);
    if (fd < 0 || ::close(fd) == 0) return 0;
    return errno;
  }

 private:
  void reset() noexcept { (void)close(); }

  int fd_;
};

}  // namespace orvane::base
