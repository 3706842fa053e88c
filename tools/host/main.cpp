// orvane-host: a CLAP host on the command line, for users without a DAW and for tests.

#include <fmt/format.h>
#include <unistd.h>

#include <span>
#include <string>
#include <string_view>

#include "host/demo_signal.h"
#include "host/gui.h"
#include "host/info.h"
#include "host/preset_list.h"
#include "host/render.h"

namespace {

constexpr std::string_view USAGE =
    "usage: orvane-host info PLUGIN\n"
    "       orvane-host presets PLUGIN\n"
    "       orvane-host render PLUGIN IN.wav OUT.wav [--set NAME=VALUE]... [--automate NAME=V@T[,V@T...]]...\n"
    "                          [--modulate NAME=AMOUNT@T[,AMOUNT@T...]]... [--preset FILE|factory:KEY]\n"
    "                          [--state-in FILE] [--state-out FILE] [--block N]\n"
    "       orvane-host gui PLUGIN [--zoom Z] [--scale S] [--input FILE.wav] [--screenshot OUT.png]\n"
    "                       [--preset FILE|factory:KEY] [--state-in FILE] [--state-out FILE]\n"
    "                       [--host-menu | --host-menu-items]\n"
    "       orvane-host demo-signal OUT.wav\n"
    "\n"
    "presets lists what a host's preset browser finds: providers, locations, every preset with its\n"
    "metadata, and the files it skipped with why. --preset loads a preset file or a preset inside\n"
    "the plug-in by its key. --modulate sends modulation amounts, in plain units on top of the\n"
    "parameter's value, as --automate sends values.\n"
    "\n"
    "gui embeds the plug-in's editor in a window (on $DISPLAY) with live audio: FILE.wav (48 kHz)\n"
    "in a loop, or silence. --zoom multiplies the editor's opening size, --scale is the display\n"
    "scale handed to it, --screenshot saves the first frame and exits, --state-out saves the\n"
    "plug-in's state when the window closes. Each parameter event the plug-in sends is one line\n"
    "on stdout: \"value ID NAME VALUE\", \"gesture-begin ID NAME\" or \"gesture-end ID NAME\".\n"
    "--host-menu offers the host's context menu: a right click on a control prints \"menu ID NAME at X Y\"\n"
    "and one \"menu-item ACTION LABEL\" line per item; --host-menu-items only adds the host's item\n"
    "to the plug-in's own menus. The host's item, performed, prints \"host-action ACTION ID\".\n"
    "Lines on stdin: \"reopen\" closes and reopens the editor, \"close\" closes the window,\n"
    "\"perform ACTION\" performs an item of the menu printed last.\n";

// Returns the exit code, so a caller can report and leave in one statement.
int fail(std::string_view message) {
  fmt::print(stderr, "orvane-host: {}\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "info" && argc == 3) return orvane::host::run_info(argv[2], stdout);
  if (command == "presets" && argc == 3) return orvane::host::run_presets(argv[2], stdout);
  if (command == "render") {
    auto request = orvane::host::parse_render_args(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
    if (!request) return fail(request.error() + " (see orvane-host --help)");
    request->progress = isatty(STDERR_FILENO) != 0;
    if (auto done = orvane::host::render(*request); !done) return fail(done.error());
    fmt::print("wrote {}\n", request->output);
    return 0;
  }
  if (command == "gui") {
    auto request = orvane::host::parse_gui_args(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
    if (!request) return fail(request.error() + " (see orvane-host --help)");
    if (auto done = orvane::host::run_gui(*request); !done) return fail(done.error());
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
