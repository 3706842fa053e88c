// Arbitrary bytes as the resource database the X server hands every client. The editor
// sizes its window from the scale read here, so whatever the text says the scale must be
// one of the zoom steps' range, and 1 where the text sets no dpi. A dpi the text does
// set, in any spelling a number may have, is read exactly and then held in that range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "fuzz_check.h"
#include "native/shell/zoom.h"
#include "native/x11/resources.h"

using orvane::native::clamp_scale;
using orvane::native::x11::scale_from_resources;
using ostrel_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double scale = scale_from_resources(text);
  check(std::isfinite(scale) && scale == clamp_scale(scale), "a scale outside the zoom steps' range");
  const bool sets_dpi = text.starts_with("Xft.dpi:") || text.find("\nXft.dpi:") != std::string_view::npos;
  if (!sets_dpi) check(scale == 1.0, "a scale from text that sets no dpi");

  // A real setting after the text's own lines, when they set none: read as written.
  if (!sets_dpi && size >= 2) {
    uint16_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const double dpi = 9.6 + 950.0 * raw / 65535.0;
    const std::string resources = fmt::format("{}\nXft.dpi:\t{}\n", text, dpi);
    check(scale_from_resources(resources) == clamp_scale(dpi / 96.0), "a set dpi is not read as written");
  }
  return 0;
}
