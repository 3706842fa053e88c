// orvane-host: a CLAP host on the command line, for users without a DAW and for tests.

#include <fmt/format.h>
#include <unistd.h>

#include <span>
#include <string>
#include <string_view>

#include "host/demo_signal.h"
#include "host/info.h"
#include "host/render.h"

namespace {

constexpr std::string_view USAGE =
    "usage: orvane-host info PLUGIN\n"
    "       orvane-host render PLUGIN IN.wav OUT.wav [--set NAME=VALUE]... [--automate NAME=V@T[,V@T...]]...\n"
    "                          [--state-in FILE] [--state-out FILE] [--block N]\n"
    "       orvane-host demo-signal OUT.wav\n";

int fail(std::string_view message) {
  fmt::print(stderr, "orvane-host: {}\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "info" && argc == 3) return orvane::host::run_info(argv[2], stdout);
  if (command == "render") {
    auto request = orvane::host::parse_render_args(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
    if (!request) return fail(request.error() + " (see orvane-host --help)");
    request->progress = isatty(STDERR_FILENO) != 0;
    if (auto done = orvane::host::render(*request); !done) return fail(done.error());
    fmt::print("wrote {}\n", request->output);
    return 0;
  }
  if (command == "demo-signal" && argc == 3) {
    if (auto done = orvane::host::write_demo_signal(argv[2]); !done) return fail(done.error());
    return 0;
  }
  if (command == "--help" || command == "-h") {
    fmt::print("{}", USAGE);
    return 0;
  }
  fmt::print(stderr, "{}", USAGE);
  return 2;
}
