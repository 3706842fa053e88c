#include "native/dialogs/child_dialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fmt/format.h>

extern char** environ;

namespace orvane::native {

namespace {

// No path the system can open is longer than PATH_MAX; a program that prints more than
// twice that is not answering, and is given up rather than read on.
constexpr size_t OUTPUT_LIMIT = 2 * PATH_MAX;

std::string globs(const FileFilter& filter) {
  std::string out;
  for (const std::string& extension : filter.extensions) {
    if (!out.empty()) out += ' ';
    out += "*." + extension;
  }
  return out;
}

// Every option is one argument in its `--name=value` form, so a value that starts with a
// dash is never read as an option of its own. No `--attach`: not every zenity release
// takes it, and one that refuses an option shows no dialog at all, which the user would
// take for a dead button; an unparented dialog still works.
std::vector<std::string> zenity_arguments(const DialogRequest& request) {
  std::vector<std::string> args{"zenity", "--file-selection", "--title=" + request.title};
  if (request.kind == DialogKind::SaveFile) {
    args.insert(args.end(), {"--save", "--confirm-overwrite", "--filename=" + request.suggested_name});
  }
  args.push_back(fmt::format("--file-filter={} | {}", request.filter.name, globs(request.filter)));
  return args;
}

// kdialog takes its start place and filter as plain arguments; the place is always an
// absolute path or ".", so it can't pass for an option.
std::vector<std::string> kdialog_arguments(const DialogRequest& request) {
  std::vector<std::string> args{"kdialog", "--title", request.title};
  if (request.parent) args.insert(args.end(), {"--attach", std::to_string(*request.parent)});
  const char* home = std::getenv("HOME");
  const std::string start = home != nullptr && home[0] == '/' ? home : ".";
  if (request.kind == DialogKind::SaveFile) {
    args.insert(args.end(), {"--getsavefilename", start + "/" + request.suggested_name});
  } else {
    args.insert(args.end(), {"--getopenfilename", start});
  }
  args.push_back(fmt::format("{}|{}", globs(request.filter), request.filter.name));
  return args;
}

// The owners of the spawn settings, released however start returns.
struct SpawnActions {
  posix_spawn_file_actions_t value;
  SpawnActions() { posix_spawn_file_actions_init(&value); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&value); }
};
struct SpawnAttributes {
  posix_spawnattr_t value;
  SpawnAttributes() { posix_spawnattr_init(&value); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&value); }
};

}  // namespace

std::expected<std::unique_ptr<ChildDialog>, int> ChildDialog::start(DialogProgram program,
                                                                    const DialogRequest& request) {
  const std::vector<std::string> args =
      program == DialogProgram::Zenity ? zenity_arguments(request) : kdialog_arguments(request);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(errno);
  base::UniqueFd read_end(ends[0]);
  base::UniqueFd write_end(ends[1]);

  // Step 1: the dialog gets the pipe as its output, nothing to read, and none of the host's
  // other descriptors (an audio device or a socket must not stay open while it runs).
  SpawnActions actions;
  posix_spawn_file_actions_adddup2(&actions.value, write_end.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions.value, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions.value, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions.value, STDERR_FILENO + 1);

  // Step 2: a host may block or ignore signals; the dialog starts with the defaults, so
  // it can be killed and a closed pipe ends it.
  SpawnAttributes attributes;
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes.value, &none);
  posix_spawnattr_setsigdefault(&attributes.value, &defaults);
  posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // Step 3: glibc reports a program it can't run (not on PATH) as the spawn's own error.
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions.value, &attributes.value, argv.data(), environ);
  if (spawned != 0) return std::unexpected(spawned);
  write_end = base::UniqueFd();
  const int flags = fcntl(read_end.get(), F_GETFL);
  if (flags >= 0) fcntl(read_end.get(), F_SETFL, flags | O_NONBLOCK);
  return std::make_unique<ChildDialog>(pid, std::move(read_end));
}

ChildDialog::~ChildDialog() {
  if (gone_) return;
  kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

ChildDialog::Output ChildDialog::drain() {
  // Each read is bounded and the output is given up past the limit, so a program that
  // floods its output costs a poll at most a few reads.
  char buffer[4096];
  while (printed_.size() <= OUTPUT_LIMIT) {
    const ssize_t n = read(output_.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN ? Output::Open : Output::Closed;
    if (n == 0) return Output::Closed;
    printed_.append(buffer, static_cast<size_t>(n));
  }
  return Output::TooLong;
}

std::optional<DialogResult> ChildDialog::poll() {
  // A program that went on printing is given up; the destructor kills and reaps it.
  const Output output = drain();
  if (output == Output::TooLong) return DialogResult(std::unexpected(std::string(ANSWER_TOO_LONG)));
  const bool at_end = output == Output::Closed;
  int status = 0;
  pid_t reaped = waitpid(pid_, &status, WNOHANG);
  while (reaped < 0 && errno == EINTR) reaped = waitpid(pid_, &status, WNOHANG);
  bool succeeded = false;
  if (reaped == pid_) {
    succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else if (reaped < 0 && errno == ECHILD) {
    // A host that ignores SIGCHLD, or reaps every child itself, leaves no exit status to
    // read: the dialog has ended once its output closes, and a printed path is the answer.
    if (!at_end) return std::nullopt;
    succeeded = true;
  } else {
    return std::nullopt;
  }
  gone_ = true;
  if (drain() == Output::TooLong) return DialogResult(std::unexpected(std::string(ANSWER_TOO_LONG)));
  return DialogResult(succeeded ? chosen_path(printed_) : std::nullopt);
}

std::optional<std::string> chosen_path(std::string_view printed) {
  std::string_view line = printed.substr(0, printed.find('\n'));
  // Programs run with a CR LF line end give the CR too; no real path ends in one.
  if (line.ends_with('\r')) line.remove_suffix(1);
  // An absolute path is the only answer; a stray message on the output is not one, and a
  // NUL would hand the system a shorter name than the one printed.
  if (!line.starts_with('/') || line.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(line);
}

}  // namespace orvane::native
