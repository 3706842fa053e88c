// `file:` URIs as drops and portals hand them over: which name a local file, which bytes
// make a URI name nothing at all, and how much of a long drop's list is read.

#include "base/file_uri.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "native/x11/uri_list.h"

namespace {

using namespace std::string_literals;
using orvane::base::local_file_path;

TEST(FileUri, ARawControlByteMakesTheUriNameNothing) {
  const struct {
    const char* name;
    std::string uri;
    std::optional<std::string> expected;
  } rows[] = {
      {"plain", "file:///tmp/a.preset", "/tmp/a.preset"},
      {"escaped line feed, a legal name byte", "file:///tmp/a%0Ab.preset", "/tmp/a\nb.preset"},
      {"raw NUL before the extension", "file:///tmp/notes.txt\0.preset"s, std::nullopt},
      {"raw NUL in the host", "file://local\0host/tmp/a.preset"s, std::nullopt},
      {"escaped NUL", "file:///tmp/notes.txt%00.preset", std::nullopt},
      {"raw tab", "file:///tmp/a\tb.preset", std::nullopt},
      {"raw carriage return inside", "file:///tmp/a\rb.preset", std::nullopt},
      {"raw escape", "file:///tmp/\x1b[31m.preset", std::nullopt},
      {"raw delete", "file:///tmp/a\x7f.preset", std::nullopt},
      {"UTF-8 bytes stay", "file:///tmp/Warm\xc3\xa9.preset", "/tmp/Warm\xc3\xa9.preset"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(local_file_path(row.uri, "studio"), row.expected);
  }
}

TEST(FileUri, ADropLineWithARawNulIsSkippedAndTheRestKept) {
  const std::string list = "file:///tmp/notes.txt\0.preset\r\nfile:///tmp/real.preset\r\n"s;
  EXPECT_EQ(orvane::native::x11::file_paths(list, "studio"), (std::vector<std::string>{"/tmp/real.preset"}));
}

TEST(UriList, AListReadOnlyInPartKeepsItsWholeLines) {
  const struct {
    const char* name;
    std::string head;
    std::string expected;
  } rows[] = {
      {"cut inside a URI", "file:///a.preset\r\nfile:///b.pre", "file:///a.preset\r\n"},
      {"cut between CR and LF", "file:///a.preset\r\nfile:///b.preset\r", "file:///a.preset\r\n"},
      {"cut right after a line", "file:///a.preset\r\n", "file:///a.preset\r\n"},
      {"no whole line", "file:///a.pre", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(orvane::native::x11::whole_lines(row.head), row.expected);
  }
  // The first MiB of the longest list X allows is read as whole paths only.
  std::string list;
  for (int i = 0; list.size() < 4 * orvane::native::x11::URI_LIST_LIMIT; ++i) {
    list += "file:///home/ana/Presets/Warm%20Pad%20" + std::to_string(i) + ".preset\r\n";
  }
  const auto paths = orvane::native::x11::file_paths(
      orvane::native::x11::whole_lines(std::string_view(list).substr(0, orvane::native::x11::URI_LIST_LIMIT)), "studio");
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) ASSERT_TRUE(path.ends_with(".preset")) << path;
  EXPECT_EQ(paths.back(), "/home/ana/Presets/Warm Pad " + std::to_string(paths.size() - 1) + ".preset");
}

}  // namespace
