#include "native/dialogs/portal_response.h"

#include "base/file_uri.h"

namespace orvane::native {

namespace {

constexpr const char* REQUEST = "org.freedesktop.portal.Request";
constexpr uint32_t CHOSEN = 0;

std::string string_at(DBusMessageIter* it) {
  const char* value = nullptr;
  dbus_message_iter_get_basic(it, &value);
  return value != nullptr ? value : "";
}

// The first of the `uris` in a Response's results `a{sv}`.
std::optional<std::string> first_uri(DBusMessageIter* results) {
  if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY) return std::nullopt;
  DBusMessageIter entries;
  dbus_message_iter_recurse(results, &entries);
  for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entries)) {
    DBusMessageIter entry;
    dbus_message_iter_recurse(&entries, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING || string_at(&entry) != "uris") continue;
    if (!dbus_message_iter_next(&entry) || dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
    DBusMessageIter value;
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_ARRAY) continue;
    DBusMessageIter uris;
    dbus_message_iter_recurse(&value, &uris);
    if (dbus_message_iter_get_arg_type(&uris) == DBUS_TYPE_STRING) return string_at(&uris);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PortalResponse> read_response(DBusMessage* message) {
  const char* sender = dbus_message_get_sender(message);
  if (!dbus_message_is_signal(message, REQUEST, "Response") || sender == nullptr) return std::nullopt;
  const char* path = dbus_message_get_path(message);
  PortalResponse response;
  response.path = path != nullptr ? path : "";
  response.sender = sender;
  DBusMessageIter args;
  if (dbus_message_iter_init(message, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_UINT32) {
    uint32_t code = 0;
    dbus_message_iter_get_basic(&args, &code);
    response.code = code;
    if (dbus_message_iter_next(&args)) response.uri = first_uri(&args);
  }
  return response;
}

DialogResult chosen_file(const PortalResponse& response, std::string_view hostname) {
  if (!response.code) return std::unexpected(std::string(NO_ANSWER));
  if (*response.code != CHOSEN) return DialogResult(std::nullopt);
  const std::optional<std::string> path = response.uri ? base::local_file_path(*response.uri, hostname) : std::nullopt;
  if (!path) return std::unexpected(std::string("the file dialog chose no local file"));
  return DialogResult(*path);
}

}  // namespace orvane::native
