// ostrel-snapshot OUTDIR: renders Ostrel's faceplate with all eleven controls through the
// editor's compositor at every zoom step, at the defaults, at a setting with Auto Gain on
// and at two settings that reshape the crush display, into
// OUTDIR/faceplate_<setting>@<zoom>x.png, so the editor's look can be checked by eye and
// compared between builds without a host.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/raster/png.h"
#include "snapshot/faceplate_frame.h"

namespace {

using ostrel::Param;
using ostrel::snapshot::FaceplateFrame;

constexpr float ZOOMS[] = {0.75f, 1.0f, 1.25f, 1.5f, 2.0f};

struct Setting {
  const char* name;
  std::vector<std::pair<Param, float>> values;
};

// The defaults, a busy patch that moves every control away from them, and two patches for
// the display: a coarse soft symmetric grid, and a driven, curved, partly dry sound.
const Setting SETTINGS[] = {
    {"defaults", {}},
    {"auto_gain",
     {{Param::auto_gain, 1.0f},
      {Param::gain, 12.0f},
      {Param::decay, 900.0f},
      {Param::gamma, -0.4f},
      {Param::bit_depth, 6.5f},
      {Param::smoothing, 40.0f},
      {Param::crush_mode, 1.0f},
      {Param::mix, 70.0f},
      {Param::stereo, 1.0f},
      {Param::detect, 0.0f}}},
    {"crush_coarse", {{Param::bit_depth, 2.5f}, {Param::crush_mode, 1.0f}, {Param::smoothing, 40.0f}}},
    {"crush_driven", {{Param::gain, 12.0f}, {Param::gamma, -0.5f}, {Param::mix, 60.0f}}},
};

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: ostrel-snapshot OUTDIR\n", stderr);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "ostrel-snapshot: can't create %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  for (const Setting& setting : SETTINGS) {
    FaceplateFrame frame;
    for (const auto& [param, value] : setting.values) frame.set(param, value);
    for (float zoom : ZOOMS) {
      frame.set_scale(zoom);
      frame.render();
      const auto png = orvane::core::encode_png(frame.image());
      const auto path = out / fmt::format("faceplate_{}@{}x.png", setting.name, zoom);
      if (!png || !write_file(path, *png)) {
        std::fprintf(stderr, "ostrel-snapshot: can't write %s: %s\n", path.c_str(),
                     png ? "write failed" : png.error().c_str());
        return 1;
      }
      std::printf("%s\n", path.c_str());
    }
  }
  return 0;
}
