#include "host/demo_signal.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace orvane::host {

std::expected<void, std::string> write_demo_signal(const std::string& path) {
  constexpr int RATE = 48000;
  constexpr int SECONDS = 4;
  // An A minor chord plucked twice a second, spread across the stereo field; the slow decay
  // lets the crusher's steps be heard on the tail of every note.
  constexpr double NOTES[] = {220.0, 261.63, 329.63, 440.0};
  SF_INFO info{};
  info.samplerate = RATE;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return std::unexpected(fmt::format("cannot write {}: {}", path, sf_strerror(nullptr)));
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
  const sf_count_t written = sf_writef_float(file, frames.data(), RATE * SECONDS);
  sf_close(file);
  if (written != RATE * SECONDS) return std::unexpected(fmt::format("cannot write {}", path));
  return {};
}

}  // namespace orvane::host
