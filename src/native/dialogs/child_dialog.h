#pragma once
// A file dialog run as a separate program (zenity or kdialog) when the desktop offers no
// portal. The program is started straight from an argument vector, never through a shell,
// so a title or file name is only ever text to it; its answer is read from its standard
// output without blocking, and it is reaped as soon as it exits.

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/unique_fd.h"
#include "native/dialogs/file_dialog.h"

namespace orvane::native {

/// Why a dialog program's answer was given up: it printed more than any path.
inline constexpr std::string_view ANSWER_TOO_LONG = "the file dialog's answer was longer than any path";

/// The path a dialog program printed as its answer: its first line, without the line end,
/// when that is an absolute path; nothing for anything else.
std::optional<std::string> chosen_path(std::string_view printed);

/// The dialog programs, in the order they are tried.
enum class DialogProgram : uint8_t { Zenity, KDialog };

/// One dialog program running as a child process.
class ChildDialog final : public PendingDialog {
 public:
  /// Starts `program`, found on PATH, for `request`; the error number when it can't be
  /// started (ENOENT when it isn't installed).
  static std::expected<std::unique_ptr<ChildDialog>, int> start(DialogProgram program, const DialogRequest& request);
  ChildDialog(pid_t pid, base::UniqueFd output) : pid_(pid), output_(std::move(output)) {}
  ChildDialog(const ChildDialog&) = delete;
  ChildDialog& operator=(const ChildDialog&) = delete;
  /// Kills and reaps a program still running, so the dialog closes with the request.
  ~ChildDialog() override;

  /// The path the program printed once it exited successfully; nothing chosen otherwise.
  std::optional<DialogResult> poll() override;

 private:
  enum class Output : uint8_t { Open, Closed, TooLong };
  // Reads what the program has written so far, stopping past the limit.
  Output drain();

  pid_t pid_;
  base::UniqueFd output_;
  std::string printed_;
  // Set once the process is gone and its id may belong to another: never signal it then.
  bool gone_ = false;
};

}  // namespace orvane::native
