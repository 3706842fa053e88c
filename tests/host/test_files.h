#pragma once
// Files as the host tests look at them: whole contents, what a command prints, and a full
// disk simulated for one test.

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orvane::host::testing {

/// Every byte of the file at `path` (empty when it cannot be read).
inline std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// What `print` writes to the stream it is given, as a command writes to stdout.
template <class F>
std::string printed_by(F&& print) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  if (out == nullptr) return {};
  print(out);
  std::fclose(out);
  std::string printed(text, size);
  std::free(text);
  return printed;
}

// Files this process writes cannot grow past the limit (RLIMIT_FSIZE), and writes beyond
// it fail with EFBIG instead of raising SIGXFSZ.

/// Caps the size of written files for as long as it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit capped{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace orvane::host::testing
