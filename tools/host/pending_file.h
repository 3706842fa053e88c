#pragma once
// A file that appears under its name only once it is complete. It is written under an
// unpredictable temporary name in the same folder, created exclusively (never through an
// existing file or link someone placed there), made durable and then renamed over the
// final name in one step. Until then the final name keeps whatever it held, and on every
// failure the temporary file is removed again.

#include <expected>
#include <string>

#include "base/unique_fd.h"

namespace orvane::host {

/// A temporary file beside its final name, removed unless committed.
class PendingFile {
 public:
  /// Creates an empty temporary file in the folder of `final_path`; the error is one line for the user.
  static std::expected<PendingFile, std::string> create(const std::string& final_path);
  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  PendingFile(const PendingFile&) = delete;
  ~PendingFile();

  /// The temporary file, open for reading and writing; valid until commit.
  int fd() const noexcept { return fd_.get(); }
  /// The temporary file's path.
  const std::string& temp_path() const { return temp_; }
  /// The name the file takes on commit.
  const std::string& final_path() const { return final_; }

  /// Writes all of `bytes` at the current position; the error is one line for the user.
  std::expected<void, std::string> write(const void* bytes, size_t size);
  /// Flushes the data to disk, closes the file and renames it over the final name.
  std::expected<void, std::string> commit();

 private:
  PendingFile(std::string final_path, std::string temp_path, base::UniqueFd fd)
      : final_(std::move(final_path)), temp_(std::move(temp_path)), fd_(std::move(fd)) {}
  std::unexpected<std::string> failure(int error) const;

  std::string final_;
  std::string temp_;
  base::UniqueFd fd_;
  bool committed_ = false;
};

}  // namespace orvane::host
