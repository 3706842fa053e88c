#pragma once
// Preset import and export for the desktop: the editor asks, a file dialog runs outside
// its thread, and each tick's `take_event` looks once whether the user has answered, then
// reads or writes the chosen file. One dialog at a time: a request while one is open is
// dropped, as a second press of Import while its dialog shows should do nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "native/dialogs/file_dialog.h"
#include "presets/preset_io.h"

namespace orvane::native {

/// The dialog that asks where to export `file_name` (the suggested name, with extension).
DialogRequest export_dialog(std::string_view file_name, std::optional<uint64_t> parent);
/// The dialog that asks for a file to import.
DialogRequest import_dialog(std::optional<uint64_t> parent);

/// Imports and exports preset files through `FileDialogService` dialogs.
class NativePresetIo final : public presets::PresetIo {
 public:
  /// The editor window's id for the dialogs' parent, asked when a dialog starts; nothing
  /// once the window is gone.
  using WindowId = std::function<std::optional<uint64_t>()>;

  NativePresetIo(std::unique_ptr<FileDialogService> dialogs, WindowId window)
      : dialogs_(std::move(dialogs)), window_(std::move(window)) {}

  void export_(std::string_view file_name, std::string_view text) override;
  void import_() override;
  std::optional<presets::IoEvent> take_event() override;

 private:
  struct Import {};
  struct Export {
    std::string text;
  };
  struct Pending {
    std::variant<Import, Export> request;
    std::unique_ptr<PendingDialog> dialog;
  };

  void start(const DialogRequest& request, std::variant<Import, Export> kind);
  // The event for a dialog that ended with `result`; nothing when the user cancelled.
  std::optional<presets::IoEvent> finish(const Pending& pending, DialogResult result);

  std::unique_ptr<FileDialogService> dialogs_;
  WindowId window_;
  std::optional<Pending> pending_;
  std::deque<presets::IoEvent> events_;
};

/// The desktop's preset import and export, with dialogs above the window `window` names.
std::shared_ptr<presets::PresetIo> desktop_preset_io(NativePresetIo::WindowId window);

}  // namespace orvane::native
