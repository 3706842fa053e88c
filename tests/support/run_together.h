#pragma once
// Racing one piece of work against another for real: each side in a child process of its
// own, as two hosts would run two instances, all released at the same moment.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test_support {

/// Runs each of `sides` in a child process of its own, all released at once, and returns
/// what each printed. A child that fails to end in time is killed, and the test fails.
/// Call it from a test that has started no thread: a child inherits every lock another
/// thread held at the fork, but not the thread that would release it.
inline std::vector<std::string> run_together(const std::vector<std::function<std::string()>>& sides) {
  int go[2];
  EXPECT_EQ(::pipe(go), 0);
  std::vector<std::pair<pid_t, int>> children;
  for (const auto& side : sides) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      ::close(out[0]);
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) ::_exit(2);
      const std::string said = side();
      if (::write(out[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) ::_exit(3);
      ::_exit(0);
    }
    ::close(out[1]);
    children.emplace_back(pid, out[0]);
  }
  ::close(go[0]);
  const std::string all(sides.size(), 'x');
  EXPECT_EQ(::write(go[1], all.data(), all.size()), static_cast<ssize_t>(all.size()));
  ::close(go[1]);
  std::vector<std::string> said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (const auto& [pid, out] : children) {
    std::string text;
    char buffer[4096];
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{.fd = out, .events = POLLIN, .revents = 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        ADD_FAILURE() << "a side hangs";
        ::kill(pid, SIGKILL);
        break;
      }
      const ssize_t n = ::read(out, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a side did not finish";
    said.push_back(std::move(text));
  }
  return said;
}

}  // namespace orvane::test_support
