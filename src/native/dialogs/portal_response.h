#pragma once
// The portal's Response signal, read apart from the connection it came on: the bus hands
// us whatever another client sent, so its reading is kept pure and fuzzed on its own.

#include <dbus/dbus.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "native/dialogs/file_dialog.h"

namespace orvane::native {

// The interface of the portal's request objects, whose Response signal carries the answer.
inline constexpr const char* PORTAL_REQUEST = "org.freedesktop.portal.Request";

/// A Response signal as it arrived, before its sender and path are checked.
struct PortalResponse {
  std::string path;
  std::string sender;
  /// 0 the user chose, 1 the user cancelled, 2 it ended otherwise; nothing when the
  /// signal's arguments do not start with the code a Response has.
  std::optional<uint32_t> code;
  /// The first of the `uris` in its results.
  std::optional<std::string> uri;
};

/// Why a request ended without an answer anybody could read.
inline constexpr std::string_view NO_ANSWER = "the file dialog gave no answer";

/// `message` as a Response of a portal request; nothing for any other message, or for a
/// Response without a sender.
std::optional<PortalResponse> read_response(DBusMessage* message);

/// The dialog's answer a Response gives: the local file chosen, nothing when the user did
/// not choose, or why a choice can't be used (a garbled Response from the portal itself
/// means no answer is coming). `hostname` is this machine's name.
DialogResult chosen_file(const PortalResponse& response, std::string_view hostname);

}  // namespace orvane::native
