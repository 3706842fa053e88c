// orvane-host: a CLAP host on the command line, for users without a DAW and for tests.

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "host/info.h"

namespace {

constexpr std::string_view USAGE =
    "usage: orvane-host info PLUGIN\n"
    "       orvane-host render PLUGIN IN.wav OUT.wav [--set NAME=VALUE]... [--automate NAME=V@T,...]...\n"
    "                          [--state-in FILE] [--state-out FILE] [--block N]\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "info" && argc == 3) return orvane::host::run_info(argv[2], stdout);
  if (command == "--help" || command == "-h") {
    fmt::print("{}", USAGE);
    return 0;
  }
  fmt::print(stderr, "{}", USAGE);
  return 2;
}
