#pragma once
// A D-Bus message bus of the test's own, and the processes a test runs beside it (a fake
// portal, say). The bus listens in a fresh temporary directory and activates no services,
// so nothing answers on it but what the test started, whatever the machine has installed.
//
//   orvane::test_support::SessionBus bus;       // bus.address() for DBUS_SESSION_BUS_ADDRESS
//   auto portal = ChildProcess::spawn({FAKE_PORTAL_PATH, bus.address(), answers, record});
//   portal->read_line(std::chrono::seconds(5));  // "ready"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace orvane::test_support {

/// A process the test started, with its standard output on a pipe; terminated and reaped
/// when its owner goes.
class ChildProcess {
 public:
  /// Starts `argv` (argv[0] found on PATH); nothing when it can't be started.
  static std::optional<ChildProcess> spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
      close(ends[0]);
      return std::nullopt;
    }
    return ChildProcess(pid, ends[0]);
  }

  ChildProcess(ChildProcess&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)), out_(std::exchange(other.out_, -1)), buffer_(std::move(other.buffer_)) {}
  ChildProcess& operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
      stop();
      pid_ = std::exchange(other.pid_, -1);
      out_ = std::exchange(other.out_, -1);
      buffer_ = std::move(other.buffer_);
    }
    return *this;
  }
  ~ChildProcess() { stop(); }

  /// The next line the process prints, without its newline; nothing when none comes
  /// within `timeout` or the output ends.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{out_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[512];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  pid_t pid() const { return pid_; }

 private:
  ChildProcess(pid_t pid, int out) : pid_(pid), out_(out) {}
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    pid_ = -1;
    out_ = -1;
  }

  pid_t pid_;
  int out_;
  std::string buffer_;
};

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
    daemon_ = ChildProcess::spawn({"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--print-address"});
    if (!daemon_) return;
    // The address is printed once the bus listens.
    if (auto line = daemon_->read_line(std::chrono::seconds(10))) address_ = *line;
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
  std::optional<ChildProcess> daemon_;
  std::string address_;
};

}  // namespace orvane::test_support
