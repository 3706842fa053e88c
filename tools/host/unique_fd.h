#pragma once
// A POSIX file descriptor owned by one object and closed with it.

#include <unistd.h>

#include <utility>

namespace orvane::host {

/// Owns one open file descriptor (or none, as -1).
class UniqueFd {
 public:
  /// Takes ownership of `fd`; -1 holds nothing.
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

  /// The descriptor, or -1.
  int get() const noexcept { return fd_; }
  /// True while a descriptor is held.
  explicit operator bool() const noexcept { return fd_ >= 0; }
  /// Closes the descriptor now; the result of close(2) (0, or -1 with errno set).
  int close() noexcept { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

 private:
  void reset() noexcept { (void)close(); }

  int fd_;
};

}  // namespace orvane::host
