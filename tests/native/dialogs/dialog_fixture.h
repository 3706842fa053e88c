#pragma once
// What the file-dialog tests share: a temporary directory, a private bus with or without
// the fake portal, stand-in dialog programs on a PATH of their own, and polling with a
// deadline, as the editor's tick does.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "native/dialogs/preset_io.h"
#include "support/session_bus.h"

namespace orvane::presets {

inline void PrintTo(const IoEvent& event, std::ostream* out) {
  constexpr const char* KINDS[] = {"Imported", "Exported", "Failed"};
  *out << KINDS[static_cast<int>(event.kind)] << "(" << ::testing::PrintToString(event.text) << ")";
}

}  // namespace orvane::presets

namespace orvane::test_support {

/// Environment variables set for one test and put back after it.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
  }
  /// Sets `name` to `value`, or removes it when there is none.
  void set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

/// The window id the tests' dialogs belong to: "x11:1234" to a portal, 4660 to a program.
inline constexpr uint64_t PARENT = 0x1234;

class DialogFixture : public ::testing::Test {
 protected:
  DialogFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-dialogs-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    std::filesystem::create_directory(bin());
  }
  ~DialogFixture() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // The bus is there but nothing owns the portal's name; dialog programs come only from
  // bin(), never from the machine.
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start (scripts/setup.sh installs it)";
    env.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    env.set("PATH", bin().string());
    env.set("HOME", dir.string());
  }

  /// Puts the fake portal on the bus, answering `answer` until told otherwise.
  void start_portal(const std::string& answer = "cancel") {
    answer_with(answer);
    portal = std::make_unique<Child>(
        std::vector<std::string>{FAKE_PORTAL_PATH, bus.address(), (dir / "answers").string(), (dir / "record").string()},
        true);
    ASSERT_EQ(portal->line(std::chrono::seconds(10)), "ready");
  }
  /// How the fake portal answers from now on.
  void answer_with(const std::string& line) { std::ofstream(dir / "answers") << line << '\n'; }
  /// The calls the fake portal recorded, one line each.
  std::vector<std::string> calls() const { return lines(dir / "record"); }
  /// Polls `io` as the editor's tick does until the fake portal has recorded `count`
  /// lines; false at the deadline. No event may come meanwhile.
  bool wait_calls(size_t count) {
    return wait_until([&] {
      if (auto event = io ? io->take_event() : std::nullopt) ADD_FAILURE() << "unexpected event: " << event->text;
      return calls().size() >= count;
    });
  }

  /// Installs a dialog program `name` in bin(): a shell script that records its arguments
  /// in bin()/name.args and then runs `body`.
  void stand_in(const std::string& name, const std::string& body) {
    const std::filesystem::path script = bin() / name;
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << script.string()
                          << ".args'\n"
                          << body << '\n';
    chmod(script.c_str(), 0755);
  }
  /// The arguments the stand-in `name` was last run with.
  std::vector<std::string> stand_in_args(const std::string& name) const { return lines(bin() / (name + ".args")); }

  /// Polls `io` as the editor's tick does until it gives an event; nothing at the deadline.
  static std::optional<presets::IoEvent> next_event(presets::PresetIo& io,
                                                     std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    std::optional<presets::IoEvent> event;
    wait_until([&] { return (event = io.take_event()).has_value(); }, wait);
    return event;
  }

  template <typename F>
  static bool wait_until(F done, std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  static std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static void write_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path bin() const { return dir / "bin"; }
  /// `path` as a portal returns it.
  static std::string uri(const std::filesystem::path& path) {
    std::string out = "file://";
    for (const unsigned char c : path.string()) {
      const bool plain = std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_';
      out += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return out;
  }

  std::filesystem::path dir;
  SessionBus bus;
  ScopedEnv env;
  std::unique_ptr<Child> portal;
  std::shared_ptr<presets::PresetIo> io = native::desktop_preset_io([] { return std::optional<uint64_t>(PARENT); });
};

}  // namespace orvane::test_support
