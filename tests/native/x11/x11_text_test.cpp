// The two texts the X11 shell reads from other programs: a drop's uri-list and the
// resource database's Xft.dpi.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "native/x11/resources.h"
#include "native/x11/uri_list.h"

namespace {

using orvane::native::x11::file_paths;
using orvane::native::x11::scale_from_resources;

TEST(UriList, LocalFileUrisArePercentDecodedAndEverythingElseSkipped) {
  const std::string list =
      "# dragged from a file manager\r\n"
      "file:///home/ana/My%20Presets/Warm%C3%A9.preset\r\n"
      "file://localhost/tmp/a.presetbank\r\n"
      "file://studio/tmp/b.preset\r\n"
      "file://elsewhere/tmp/c.preset\r\n"
      "https://example.com/d.preset\r\n"
      "file:///tmp/bad%zz.preset\r\n"
      "file:///tmp/nul%00.preset\r\n"
      "file:///tmp/cut%2\r\n"
      "file:relative.preset\n"
      "FILE:/tmp/e.preset";
  EXPECT_EQ(file_paths(list, "studio"),
            (std::vector<std::string>{"/home/ana/My Presets/Warmé.preset", "/tmp/a.presetbank", "/tmp/b.preset",
                                      "/tmp/e.preset"}));
  EXPECT_TRUE(file_paths("", "studio").empty());
}

TEST(UriList, ARawNulMakesItsUriUnusable) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view list;
    std::vector<std::string> paths;
  } rows[] = {
      {"file:///tmp/notes.txt\0.preset"sv, {}},
      {"file:///tmp/a.preset\r\nfile:///tmp/b.txt\0.preset\r\nfile:///tmp/c.preset"sv, {"/tmp/a.preset", "/tmp/c.preset"}},
      {"file://local\0host/tmp/d.preset"sv, {}},
      {"\0file:///tmp/e.preset"sv, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::string(row.list)));
    EXPECT_EQ(file_paths(row.list, "studio"), row.paths);
  }
}

TEST(XftDpi, NinetySixIsOneNonsenseIsIgnoredAndTheScaleStaysWithinTheZoomSteps) {
  const struct {
    const char* resources;
    double scale;
  } rows[] = {
      {"Xft.antialias:\t1\nXft.dpi:\t96\n", 1.0},
      {"Xft.dpi:\t192", 2.0},
      {"Xft.dpi: 144.0\nXft.hinting: 1\n", 1.5},
      {"Xft.hinting: 1\n", 1.0},
      {"Xft.dpi:\tlots\n", 1.0},
      {"Xft.dpi:\t0\n", 1.0},
      {"Xft.dpi:\t-96\n", 1.0},
      {"Xft.dpi:\t1e9\n", 1.0},
      {"", 1.0},
      // Past the smallest or largest zoom step the editor would be unusable or off-screen.
      {"Xft.dpi:\t9.6\n", 0.75},
      {"Xft.dpi:\t60\n", 0.75},
      {"Xft.dpi:\t72\n", 0.75},
      {"Xft.dpi:\t120\n", 1.25},
      {"Xft.dpi:\t288\n", 2.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.resources);
    EXPECT_DOUBLE_EQ(scale_from_resources(row.resources), row.scale);
  }
}

}  // namespace
