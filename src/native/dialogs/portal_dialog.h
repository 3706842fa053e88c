#pragma once
// A file dialog shown by the desktop portal (org.freedesktop.portal.FileChooser) over the
// session bus. Everything is asynchronous: each step sends its message with a pending
// reply, and every poll reads and writes what the socket allows without waiting, then
// looks at what arrived. The portal answers the call with a request object at once and
// announces the user's choice later with that object's Response signal; the signal is
// subscribed to before the call, at the path the portal is known to use, so an answer
// sent right after the reply is never missed.

#include <dbus/dbus.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native/dialogs/file_dialog.h"
#include "native/dialogs/portal_response.h"

namespace orvane::native {

/// One dialog asked of the portal on a private connection to the session bus.
class PortalDialog {
 public:
  /// What a poll found.
  enum class Status : uint8_t {
    Open,
    /// The dialog ended; `take_result` has the answer.
    Ended,
    /// No portal took the request (none on the bus, or it refused): another kind of
    /// dialog should be shown instead.
    NoPortal,
  };

  /// How long the bus and the portal may take to acknowledge a call before the portal is
  /// taken for absent.
  static constexpr std::chrono::seconds REPLY_WAIT{5};
  /// How long an open dialog may stay unanswered before the request is given up.
  static constexpr std::chrono::minutes ANSWER_WAIT{2};

  /// Connects to the bus at `address` and starts the request; nothing when the bus can't
  /// be reached.
  static std::unique_ptr<PortalDialog> start(const DialogRequest& request, const std::string& address,
                                             DialogClock clock);
  PortalDialog(DBusConnection* connection, DialogRequest request, DialogClock clock);
  PortalDialog(const PortalDialog&) = delete;
  PortalDialog& operator=(const PortalDialog&) = delete;
  /// Closes a dialog still open, then the connection.
  ~PortalDialog();

  /// Reads and handles what arrived, without blocking.
  Status poll();
  /// The dialog's answer once `poll` said `Ended`.
  DialogResult take_result();

 private:
  struct ConnectionCloser {
    void operator()(DBusConnection* connection) const;
  };
  struct PendingCallReleaser {
    void operator()(DBusPendingCall* call) const;
  };
  enum class Step : uint8_t { Hello, Call, Waiting };

  static DBusHandlerResult filter(DBusConnection* connection, DBusMessage* message, void* self);
  bool send(DBusMessage* message);
  bool send_hello();
  // Subscribes to the answer and asks for the dialog, once the bus has named us.
  bool send_call(std::string_view unique_name);
  // Acts on a finished reply or a received answer.
  Status advance();
  Status end(DialogResult result);
  // Asks the portal to close the dialog of a request that is being given up.
  void close_request();

  std::unique_ptr<DBusConnection, ConnectionCloser> connection_;
  std::unique_ptr<DBusPendingCall, PendingCallReleaser> pending_;
  DialogRequest request_;
  DialogClock clock_;
  Step step_ = Step::Hello;
  std::chrono::steady_clock::time_point deadline_;
  std::string token_;
  // Where the Response comes: the path predicted from the token, and the one the portal
  // returned (an older portal picks its own).
  std::string predicted_path_;
  std::string handle_;
  // The unique name of the portal that took the request; only it may answer.
  std::string portal_;
  std::vector<PortalResponse> responses_;
  // The unique names that gave up the portal's name by leaving the bus.
  std::vector<std::string> vanished_;
  bool filtering_ = false;
  std::optional<DialogResult> result_;
};

}  // namespace orvane::native
