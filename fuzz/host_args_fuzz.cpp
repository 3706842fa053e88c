// Arbitrary bytes as orvane-host's command line, split into arguments at each NUL, read
// both as `render`'s and as `gui`'s arguments. A user's typing must end as a request the
// host can carry out or as one line saying why not: a factor a window can take, a block
// size a render can process, automation times a file's frame axis can hold, and values
// that are finite numbers or text for the plug-in to read.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "fuzz_check.h"
#include "host/gui_request.h"
#include "host/render_request.h"
#include "host/timeline.h"
#include "host/typed_value.h"

namespace {

using namespace orvane::host;
using ostrel_fuzz::check;

// A typed value is a finite number, text for the plug-in, or a refusal with its reason;
// a number reads back from its own shortest spelling.
void check_value(std::string_view text) {
  const auto value = read_typed_value(text);
  if (!value) {
    check(!value.error().empty(), "a value refused without a reason");
    return;
  }
  if (!*value) return;
  check(std::isfinite(**value), "a typed value that is not finite");
  const auto again = read_typed_value(fmt::format("{}", **value));
  check(again && *again && **again == **value, "a number does not read back from its own spelling");
}

void check_factor(const std::optional<double>& factor) {
  if (factor) check(*factor >= 0.1 && *factor <= 8.0, "a window factor outside a tenth to eight");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());

  if (const auto render = parse_render_args(argv)) {
    check(render->block >= 1 && render->block <= MAX_BLOCK, "a block size a render can't process");
    for (const auto& [name, value] : render->sets) {
      check(!name.empty(), "a --set without a name");
      check_value(value);
    }
    for (const auto& [name, points] : render->automations) {
      check(!name.empty() && !points.empty(), "an --automate without a name or points");
      for (const AutomationPoint& point : points) {
        check(std::isfinite(point.seconds) && point.seconds >= 0.0, "an automation time that is no time");
        for (const double rate : {8000.0, 48000.0, 768000.0}) {
          check(frame_at(point.seconds, rate) >= 0, "an automation time before the file starts");
        }
        check_value(point.value);
      }
    }
  } else {
    check(!render.error().empty(), "render arguments refused without a reason");
  }

  if (const auto gui = parse_gui_args(argv)) {
    check_factor(gui->zoom);
    check_factor(gui->scale);
  } else {
    check(!gui.error().empty(), "gui arguments refused without a reason");
  }

  check_value(text);
  if (const auto number = read_number(text)) check(std::isfinite(*number), "a number that is not finite");
  return 0;
}
