#include "host/demo_signal.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/pending_file.h"
#include "host/sound_file.h"

namespace orvane::host {

std::expected<void, std::string> write_demo_signal(const std::string& path) {
  constexpr int RATE = 48000;
  constexpr int SECONDS = 4;
  // An A minor chord plucked twice a second, spread across the stereo field; the slow decay
  // lets the crusher's steps be heard on the tail of every note.
  constexpr double NOTES[] = {220.0, 261.63, 329.63, 440.0};
  std::vector<float> frames(static_cast<size_t>(RATE) * SECONDS * 2);
  for (int i = 0; i < RATE * SECONDS; ++i) {
    const double t = static_cast<double>(i) / RATE;
    const double since_pluck = std::fmod(t, 0.5);
    const double envelope = std::exp(-4.0 * since_pluck) * (1.0 - std::exp(-400.0 * since_pluck));
    double left = 0.0, right = 0.0;
    for (size_t n = 0; n < std::size(NOTES); ++n) {
      const double s = std::sin(2.0 * std::numbers::pi * NOTES[n] * t);
      const double pan = static_cast<double>(n) / (std::size(NOTES) - 1);
      left += s * (1.0 - 0.6 * pan);
      right += s * (0.4 + 0.6 * pan);
    }
    frames[2 * static_cast<size_t>(i)] = static_cast<float>(0.3 * envelope * left);
    frames[2 * static_cast<size_t>(i) + 1] = static_cast<float>(0.3 * envelope * right);
  }

  // Written beside its name and renamed over it only when whole, like a render's output.
  auto pending = PendingFile::create(path);
  if (!pending) return std::unexpected(pending.error());
  SF_INFO info{};
  info.samplerate = RATE;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  auto file = write_sound(*pending, info);
  if (!file) return std::unexpected(file.error());
  if (sf_writef_float(file->get(), frames.data(), RATE * SECONDS) != RATE * SECONDS) {
    return std::unexpected(fmt::format("cannot write {}: {}", path, sf_strerror(file->get())));
  }
  if (auto finished = finish_sound(std::move(*file), *pending); !finished) return finished;
  return pending->commit();
}

}  // namespace orvane::host
