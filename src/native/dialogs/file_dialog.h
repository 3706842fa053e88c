#pragma once
// The desktop's file dialogs as the editor asks for them: a request says what kind of
// dialog, with which title, parent and filter; starting one returns at once, and the
// editor asks on its tick whether the user has answered. A dialog never runs on the
// editor's thread, so nothing here ever waits for the user.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::native {

/// Which question a dialog asks.
enum class DialogKind : uint8_t {
  /// Pick an existing file to read.
  OpenFile,
  /// Name a file to write, new or existing.
  SaveFile,
};

/// The one file filter a dialog offers.
struct FileFilter {
  /// What the dialog shows for it, e.g. "Preset".
  std::string name;
  /// The file name extensions it lets through, without dots.
  std::vector<std::string> extensions;

  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

/// One dialog to show.
struct DialogRequest {
  DialogKind kind = DialogKind::OpenFile;
  std::string title;
  /// The window the dialog belongs to (an X11 window id); none shows it on its own.
  std::optional<uint64_t> parent;
  /// The file name a save-file dialog starts with; unused when opening.
  std::string suggested_name;
  FileFilter filter;

  friend bool operator==(const DialogRequest&, const DialogRequest&) = default;
};

/// How a dialog ended: the chosen path, nothing when the user cancelled, or why no dialog
/// could be shown at all (a sentence for the user).
using DialogResult = std::expected<std::optional<std::string>, std::string>;

/// The time dialogs measure their waits by; tests give one they can move on.
using DialogClock = std::function<std::chrono::steady_clock::time_point()>;

/// One open dialog. Dropping it before it ends closes the dialog.
class PendingDialog {
 public:
  virtual ~PendingDialog() = default;
  /// The result once the dialog has ended, nothing while it is still open. Never blocks;
  /// after it has given a result it is not asked again.
  virtual std::optional<DialogResult> poll() = 0;
};

/// Shows file dialogs.
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  /// Starts showing `request`'s dialog and returns at once.
  virtual std::unique_ptr<PendingDialog> start(const DialogRequest& request) = 0;
};

}  // namespace orvane::native
