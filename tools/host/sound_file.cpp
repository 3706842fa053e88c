#include "host/sound_file.h"

#include <fmt/format.h>

namespace orvane::host {

std::expected<SoundFile, std::string> write_sound(const PendingFile& pending, SF_INFO& info) {
  // The descriptor stays the PendingFile's: libsndfile must not close it.
  SoundFile file(sf_open_fd(pending.fd(), SFM_WRITE, &info, SF_FALSE));
  if (!file) return std::unexpected(fmt::format("cannot write {}: {}", pending.final_path(), sf_strerror(nullptr)));
  return file;
}

std::expected<void, std::string> finish_sound(SoundFile file, const PendingFile& pending) {
  // Closing writes the final header: its failure leaves a file that lies about its length.
  if (const int error = sf_close(file.release()); error != SF_ERR_NO_ERROR) {
    return std::unexpected(fmt::format("cannot write {}: {}", pending.final_path(), sf_error_number(error)));
  }
  return {};
}

}  // namespace orvane::host
