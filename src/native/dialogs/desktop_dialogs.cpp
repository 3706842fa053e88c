#include "native/dialogs/desktop_dialogs.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/os_error.h"
#include "native/dialogs/child_dialog.h"
#include "native/dialogs/portal_dialog.h"

namespace orvane::native {

namespace {

// The session bus's address, or nothing. libdbus would start a bus of its own for an
// `autolaunch:` address; a plug-in must not leave such a process behind in its host's
// session, so that counts as no bus.
std::optional<std::string> session_bus_address() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || address[0] == '\0') return std::nullopt;
  const std::string text(address);
  if (text.find("autolaunch:") != std::string::npos) return std::nullopt;
  return text;
}

class DesktopDialog final : public PendingDialog {
 public:
  DesktopDialog(const DialogRequest& request, const DialogClock& clock) : request_(request) {
    if (const auto address = session_bus_address()) portal_ = PortalDialog::start(request_, *address, clock);
    if (!portal_) start_program();
  }

  std::optional<DialogResult> poll() override {
    if (portal_) {
      switch (portal_->poll()) {
        case PortalDialog::Status::Open: return std::nullopt;
        case PortalDialog::Status::Ended: return portal_->take_result();
        case PortalDialog::Status::NoPortal:
          portal_.reset();
          start_program();
          break;
      }
    }
    if (program_) return program_->poll();
    return std::exchange(failed_, std::nullopt);
  }

 private:
  void start_program() {
    int error = ENOENT;
    for (const DialogProgram program : {DialogProgram::Zenity, DialogProgram::KDialog}) {
      auto started = ChildDialog::start(program, request_);
      if (started) {
        program_ = std::move(*started);
        return;
      }
      if (started.error() != ENOENT) error = started.error();
    }
    // A program that is there but would not start says why; none at all says what to install.
    failed_ = std::unexpected(error == ENOENT ? std::string(NO_DIALOG) : base::os_error(error));
  }

  DialogRequest request_;
  std::unique_ptr<PortalDialog> portal_;
  std::unique_ptr<ChildDialog> program_;
  std::optional<DialogResult> failed_;
};

}  // namespace

std::unique_ptr<PendingDialog> DesktopDialogs::start(const DialogRequest& request) {
  return std::make_unique<DesktopDialog>(request, clock_);
}

}  // namespace orvane::native
