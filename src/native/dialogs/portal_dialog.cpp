#include "native/dialogs/portal_dialog.h"

#include <algorithm>
#include <random>
#include <string_view>

#include <fmt/format.h>

#include "base/file_uri.h"
#include "base/utf8.h"
#include "native/dialogs/portal_response.h"

namespace orvane::native {

namespace {

constexpr const char* BUS_NAME = "org.freedesktop.DBus";
constexpr const char* BUS_PATH = "/org/freedesktop/DBus";
constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* FILE_CHOOSER = "org.freedesktop.portal.FileChooser";

using Message = std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)>;

Message owned(DBusMessage* message) { return Message(message, &dbus_message_unref); }

// D-Bus refuses strings that are not UTF-8.
std::string bus_text(std::string_view text) { return base::replace_invalid_utf8(text); }

// Not guessable, so no other client can predict our request path; only letters, digits
// and underscores, as an object path element must be.
std::string new_token() {
  std::random_device random;
  return fmt::format("orvane_{:08x}{:08x}", random(), random());
}

// The request path the portal uses: the caller's unique name without its colon and with
// underscores for dots, then the token.
std::string request_path(std::string_view unique_name, std::string_view token) {
  std::string sender(unique_name.starts_with(':') ? unique_name.substr(1) : unique_name);
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return fmt::format("{}/request/{}/{}", PORTAL_PATH, sender, token);
}

// libdbus fails these only when out of memory; the request is then given up.
class Writer {
 public:
  explicit Writer(DBusMessage* message) { dbus_message_iter_init_append(message, &top_); }

  DBusMessageIter* top() { return &top_; }
  bool ok() const { return ok_; }

  void string(DBusMessageIter* into, const std::string& text) {
    const char* value = text.c_str();
    ok_ = ok_ && dbus_message_iter_append_basic(into, DBUS_TYPE_STRING, &value);
  }
  void boolean(DBusMessageIter* into, bool flag) {
    const dbus_bool_t value = flag ? TRUE : FALSE;
    ok_ = ok_ && dbus_message_iter_append_basic(into, DBUS_TYPE_BOOLEAN, &value);
  }
  void uint32(DBusMessageIter* into, uint32_t number) {
    ok_ = ok_ && dbus_message_iter_append_basic(into, DBUS_TYPE_UINT32, &number);
  }
  // Runs `fill` inside a container; the container is closed however `fill` went.
  template <typename F>
  void container(DBusMessageIter* into, int type, const char* signature, F fill) {
    DBusMessageIter inner;
    if (!ok_ || !dbus_message_iter_open_container(into, type, signature, &inner)) {
      ok_ = false;
      return;
    }
    fill(&inner);
    if (!ok_) {
      dbus_message_iter_abandon_container(into, &inner);
      return;
    }
    ok_ = dbus_message_iter_close_container(into, &inner);
  }
  // One `{sv}` entry of an options dictionary.
  template <typename F>
  void option(DBusMessageIter* dict, const std::string& key, const char* signature, F fill) {
    container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, [&](DBusMessageIter* entry) {
      string(entry, key);
      container(entry, DBUS_TYPE_VARIANT, signature, fill);
    });
  }
  // A filter `(sa(us))`: its name and its glob patterns (kind 0).
  void filter(DBusMessageIter* into, const FileFilter& filter) {
    container(into, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* entry) {
      string(entry, bus_text(filter.name));
      container(entry, DBUS_TYPE_ARRAY, "(us)", [&](DBusMessageIter* patterns) {
        for (const std::string& extension : filter.extensions) {
          container(patterns, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* pattern) {
            uint32(pattern, 0);
            string(pattern, bus_text("*." + extension));
          });
        }
      });
    });
  }

 private:
  DBusMessageIter top_;
  bool ok_ = true;
};

Message file_chooser_call(const DialogRequest& request, const std::string& token) {
  const bool save = request.kind == DialogKind::SaveFile;
  Message message = owned(dbus_message_new_method_call(PORTAL_NAME, PORTAL_PATH, FILE_CHOOSER,
                                                       save ? "SaveFile" : "OpenFile"));
  if (!message) return message;
  Writer writer(message.get());
  writer.string(writer.top(), request.parent ? fmt::format("x11:{:x}", *request.parent) : std::string());
  writer.string(writer.top(), bus_text(request.title));
  writer.container(writer.top(), DBUS_TYPE_ARRAY, "{sv}", [&](DBusMessageIter* options) {
    writer.option(options, "handle_token", "s", [&](DBusMessageIter* v) { writer.string(v, token); });
    writer.option(options, "modal", "b", [&](DBusMessageIter* v) { writer.boolean(v, true); });
    writer.option(options, "filters", "a(sa(us))", [&](DBusMessageIter* v) {
      writer.container(v, DBUS_TYPE_ARRAY, "(sa(us))", [&](DBusMessageIter* list) { writer.filter(list, request.filter); });
    });
    writer.option(options, "current_filter", "(sa(us))", [&](DBusMessageIter* v) { writer.filter(v, request.filter); });
    if (save) {
      writer.option(options, "current_name", "s",
                    [&](DBusMessageIter* v) { writer.string(v, bus_text(request.suggested_name)); });
    }
  });
  if (!writer.ok()) message.reset();
  return message;
}

}  // namespace

void PortalDialog::ConnectionCloser::operator()(DBusConnection* connection) const {
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
}

void PortalDialog::PendingCallReleaser::operator()(DBusPendingCall* call) const {
  dbus_pending_call_cancel(call);
  dbus_pending_call_unref(call);
}

std::unique_ptr<PortalDialog> PortalDialog::start(const DialogRequest& request, const std::string& address,
                                                  DialogClock clock) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
  dbus_error_free(&error);
  if (connection == nullptr) return nullptr;
  auto dialog = std::make_unique<PortalDialog>(connection, request, std::move(clock));
  if (!dialog->send_hello()) return nullptr;
  return dialog;
}

PortalDialog::PortalDialog(DBusConnection* connection, DialogRequest request, DialogClock clock)
    : connection_(connection), request_(std::move(request)), clock_(std::move(clock)), token_(new_token()) {
  // A plug-in shares its host's process: losing the bus must never end it.
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  filtering_ = dbus_connection_add_filter(connection, &PortalDialog::filter, this, nullptr) != FALSE;
}

PortalDialog::~PortalDialog() {
  // The dialog goes with the request.
  if (step_ == Step::Waiting && !result_) close_request();
  pending_.reset();
  if (filtering_) dbus_connection_remove_filter(connection_.get(), &PortalDialog::filter, this);
}

void PortalDialog::close_request() {
  DBusConnection* connection = connection_.get();
  if (!dbus_connection_get_is_connected(connection)) return;
  // The message is small and the bus local, so the flush is over at once.
  if (Message close = owned(dbus_message_new_method_call(portal_.c_str(), handle_.c_str(), PORTAL_REQUEST, "Close"))) {
    dbus_message_set_no_reply(close.get(), TRUE);
    if (dbus_connection_send(connection, close.get(), nullptr)) dbus_connection_flush(connection);
  }
}

bool PortalDialog::send(DBusMessage* message) {
  DBusPendingCall* call = nullptr;
  if (message == nullptr || !dbus_connection_send_with_reply(connection_.get(), message, &call, DBUS_TIMEOUT_INFINITE) ||
      call == nullptr) {
    return false;
  }
  pending_.reset(call);
  deadline_ = clock_() + REPLY_WAIT;
  // Out on the socket now rather than at the next tick's poll.
  dbus_connection_read_write(connection_.get(), 0);
  return true;
}

bool PortalDialog::send_hello() {
  // The bus's greeting is sent by hand rather than with dbus_bus_register, which would
  // wait for the answer.
  const Message hello = owned(dbus_message_new_method_call(BUS_NAME, BUS_PATH, BUS_NAME, "Hello"));
  return filtering_ && send(hello.get());
}

bool PortalDialog::send_call(std::string_view unique_name) {
  predicted_path_ = request_path(unique_name, token_);
  handle_ = predicted_path_;
  DBusConnection* connection = connection_.get();
  // Without an error to fill, these send without waiting; the bus applies them before the
  // call that follows on the same connection.
  dbus_bus_add_match(connection,
                     fmt::format("type='signal',interface='{}',member='Response',path='{}'", PORTAL_REQUEST, predicted_path_)
                         .c_str(),
                     nullptr);
  dbus_bus_add_match(connection,
                     fmt::format("type='signal',sender='{}',interface='{}',member='NameOwnerChanged',arg0='{}'",
                                 BUS_NAME, BUS_NAME, PORTAL_NAME)
                         .c_str(),
                     nullptr);
  const Message call = file_chooser_call(request_, token_);
  return send(call.get());
}

DBusHandlerResult PortalDialog::filter(DBusConnection*, DBusMessage* message, void* data) {
  auto* self = static_cast<PortalDialog*>(data);
  const char* sender = dbus_message_get_sender(message);
  if (dbus_message_is_signal(message, PORTAL_REQUEST, "Response")) {
    if (auto response = read_response(message)) self->responses_.push_back(std::move(*response));
  } else if (dbus_message_is_signal(message, BUS_NAME, "NameOwnerChanged") && sender != nullptr &&
             std::string_view(sender) == BUS_NAME) {
    const char* name = nullptr;
    const char* old_owner = nullptr;
    const char* new_owner = nullptr;
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &old_owner,
                              DBUS_TYPE_STRING, &new_owner, DBUS_TYPE_INVALID) &&
        std::string_view(name) == PORTAL_NAME && std::string_view(new_owner).empty()) {
      self->vanished_.emplace_back(old_owner);
    }
  }
  return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

PortalDialog::Status PortalDialog::poll() {
  if (result_) return Status::Ended;
  DBusConnection* connection = connection_.get();
  dbus_connection_read_write(connection, 0);
  while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  const Status status = advance();
  if (status != Status::Open) return status;
  // A bus that went away, or a reply that never came, leaves nobody to answer.
  if (!dbus_connection_get_is_connected(connection)) {
    return step_ == Step::Waiting ? end(DialogResult(std::nullopt)) : Status::NoPortal;
  }
  if (clock_() <= deadline_) return Status::Open;
  if (step_ != Step::Waiting) return Status::NoPortal;
  // Nothing may keep Import and Export dead for good: a dialog left unanswered this long is
  // closed, and the next press opens a new one.
  close_request();
  return end(std::unexpected(std::string(NO_ANSWER)));
}

PortalDialog::Status PortalDialog::advance() {
  if (step_ != Step::Waiting) {
    if (!dbus_pending_call_get_completed(pending_.get())) return Status::Open;
    const Message reply = owned(dbus_pending_call_steal_reply(pending_.get()));
    pending_.reset();
    if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return Status::NoPortal;
    const char* value = nullptr;
    const int type = step_ == Step::Hello ? DBUS_TYPE_STRING : DBUS_TYPE_OBJECT_PATH;
    if (!dbus_message_get_args(reply.get(), nullptr, type, &value, DBUS_TYPE_INVALID)) return Status::NoPortal;
    if (step_ == Step::Hello) {
      step_ = Step::Call;
      return send_call(value) ? Status::Open : Status::NoPortal;
    }
    const char* sender = dbus_message_get_sender(reply.get());
    if (sender == nullptr) return Status::NoPortal;
    portal_ = sender;
    if (handle_ != value) {
      handle_ = value;
      dbus_bus_add_match(connection_.get(),
                         fmt::format("type='signal',interface='{}',member='Response',path='{}'", PORTAL_REQUEST, handle_).c_str(),
                         nullptr);
    }
    step_ = Step::Waiting;
    deadline_ = clock_() + ANSWER_WAIT;
  }
  // Only the portal that took the request answers it, on the request's own object; a
  // Response from anyone else is ignored.
  for (const PortalResponse& response : responses_) {
    if (response.sender != portal_ || (response.path != handle_ && response.path != predicted_path_)) continue;
    return end(chosen_file(response, base::host_name()));
  }
  responses_.clear();
  // Unique names are never reused on a bus, so only the loss of this very portal counts.
  if (std::find(vanished_.begin(), vanished_.end(), portal_) != vanished_.end()) return end(DialogResult(std::nullopt));
  return Status::Open;
}

PortalDialog::Status PortalDialog::end(DialogResult result) {
  result_ = std::move(result);
  return Status::Ended;
}

DialogResult PortalDialog::take_result() {
  return result_ ? std::move(*result_) : DialogResult(std::unexpected(std::string(NO_ANSWER)));
}

}  // namespace orvane::native
