#pragma once
// The desktop's file dialogs on Linux. Each request picks its dialog as it goes, without
// waiting: the portal when the session bus has one; when none takes the request (no bus,
// the call comes back with an error, or it is not acknowledged within the portal's reply
// wait, noticed by a later poll) zenity, else kdialog; with neither the request ends at
// once with NO_DIALOG.

#include <string_view>

#include "native/dialogs/file_dialog.h"

namespace orvane::native {

/// Why a request ended without a dialog, when nothing could show one.
inline constexpr std::string_view NO_DIALOG = "no file dialog is available (install xdg-desktop-portal or zenity)";

/// File dialogs through the portal, zenity or kdialog, whichever answers first.
class DesktopDialogs final : public FileDialogService {
 public:
  explicit DesktopDialogs(DialogClock clock = &std::chrono::steady_clock::now) : clock_(std::move(clock)) {}
  std::unique_ptr<PendingDialog> start(const DialogRequest& request) override;

 private:
  DialogClock clock_;
};

}  // namespace orvane::native
