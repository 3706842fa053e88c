#pragma once
// libsndfile handles as owned objects, and writing a sound file through a PendingFile so
// that every libsndfile result on the way is checked.

#include <sndfile.h>

#include <expected>
#include <memory>
#include <string>

#include "host/pending_file.h"

namespace orvane::host {

/// Closes a libsndfile handle.
struct SndfileCloser {
  void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};
/// An open libsndfile handle, closed with it (errors ignored: see finish_sound).
using SoundFile = std::unique_ptr<SNDFILE, SndfileCloser>;

/// Opens the temporary file of `pending` for writing sound in the format of `info`; the
/// error is one line for the user. The handle must be closed before `pending` is committed.
std::expected<SoundFile, std::string> write_sound(const PendingFile& pending, SF_INFO& info);

/// Closes a handle opened for writing, completing its header; the error names `pending`'s final path.
std::expected<void, std::string> finish_sound(SoundFile file, const PendingFile& pending);

}  // namespace orvane::host
