#pragma once
// The gallery in orvane-host gui on an X server of the test's own, with the hands and eyes
// its end-to-end tests share: pointer and keys through xdotool in logical units, grabs of
// parts of the editor, and screenshots into $GALLERY_SHOTS when it is set.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/geom.h"
#include "core/pixels.h"
#include "core/raster/png.h"
#include "gallery/layout.h"
#include "host/gui/gui_run.h"
#include "support/pixel_match.h"

namespace orvane::host::testing {

class GalleryEditor : public HostGuiTest {
 protected:
  void SetUp() override {
    HostGuiTest::SetUp();
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    std::filesystem::create_directories(presets / "Bass");
    std::filesystem::create_directories(presets / "Keys");
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    HostGuiTest::TearDown();
  }

  Open open_at(float zoom, std::vector<std::string> extra = {}) {
    zoom_ = zoom;
    extra.insert(extra.begin(), {"--zoom", std::to_string(zoom)});
    return open(GALLERY_CLAP_PATH, extra);
  }
  // The pointer to logical (x, y) of the editor, then `then` (e.g. "click", "1").
  bool at(float x, float y, const std::vector<std::string>& then = {}) {
    std::vector<std::string> args{"mousemove", std::to_string(std::lround(x * zoom_)), std::to_string(std::lround(y * zoom_)),
                                  "sleep", "0.05"};
    args.insert(args.end(), then.begin(), then.end());
    return xdotool(args) && settle();
  }
  bool click(float x, float y) { return at(x, y, {"click", "1"}); }
  bool click(gallery::Slot slot) {
    const orvane::core::Rect r = gallery::CONTROLS[gallery::id(slot)].rect;
    return click(r.x + r.w / 2, r.y + r.h / 2);
  }
  bool keys(const std::vector<std::string>& names) {
    std::vector<std::string> args{"key", "--delay", "40"};
    args.insert(args.end(), names.begin(), names.end());
    return xdotool(args) && settle();
  }
  bool type(const std::string& text) { return xdotool({"type", "--delay", "40", text}) && settle(); }
  // Lets the editor's next frames reach the screen.
  static bool settle() {
    std::this_thread::sleep_for(150ms);
    return true;
  }
  // The editor's pixels in logical rectangle `r`.
  orvane::core::Image part(const Open& o, orvane::core::Rect r) const {
    const orvane::core::Image all = x.grab(o.top);
    const auto px = [&](float v) { return static_cast<uint32_t>(std::lround(v * zoom_)); };
    orvane::core::Image out(px(r.w), px(r.h));
    for (uint32_t y = 0; y < out.height(); ++y) {
      for (uint32_t x = 0; x < out.width(); ++x) out.pixels().at(x, y) = all.at(px(r.x) + x, px(r.y) + y);
    }
    return out;
  }
  // Saves what the window shows as `name` at this zoom into $GALLERY_SHOTS, when set.
  void shoot(const Open& o, const std::string& name) const {
    const char* folder = std::getenv("GALLERY_SHOTS");
    if (folder == nullptr) return;
    const auto png = orvane::core::encode_png(x.grab(o.top));
    ASSERT_TRUE(png);
    std::ofstream(std::filesystem::path(folder) / (name + "@" + std::to_string(std::lround(zoom_)) + "x.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }
  size_t preset_files() const {
    size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(presets)) n += entry.path().extension() == ".preset";
    return n;
  }

  std::filesystem::path data_home = dir / "data";
  std::filesystem::path presets = data_home / "Orvane Gallery" / "presets";
  float zoom_ = 1.0f;
};

}  // namespace orvane::host::testing
