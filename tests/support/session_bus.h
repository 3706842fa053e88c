#pragma once
// A D-Bus message bus of the test's own, and the processes a test runs beside it (a fake
// portal, say). The bus listens in a fresh temporary directory and activates no services,
// so nothing answers on it but what the test started, whatever the machine has installed.
//
//   orvane::test_support::SessionBus bus;    // bus.address() for DBUS_SESSION_BUS_ADDRESS
//   Child portal({FAKE_PORTAL_PATH, bus.address(), answers, record}, true);
//   portal.line(5s);                          // "ready"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "support/child.h"

namespace orvane::test_support {

/// A private message bus, stopped and removed with its owner.
class SessionBus {
 public:
  SessionBus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bus-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    const std::filesystem::path config = dir_ / "bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:path=" << (dir_ / "bus").string() << "</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    // Quiet: run as root it complains of the descriptor limit it may not raise.
    try {
      daemon_.emplace(std::vector<std::string>{"dbus-daemon", "--config-file=" + config.string(), "--nofork",
                                               "--print-address"},
                      true, true);
    } catch (const std::runtime_error&) {
      return;
    }
    // The address is printed once the bus listens.
    if (auto line = daemon_->line(10s)) address_ = *line;
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus() {
    daemon_.reset();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  /// Where clients connect; empty when the bus did not start.
  const std::string& address() const { return address_; }

 private:
  std::filesystem::path dir_;
  std::optional<Child> daemon_;
  std::string address_;
};

}  // namespace orvane::test_support
