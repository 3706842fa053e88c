// fake-portal: stands in for the desktop portal's file chooser on a test's own bus, for the
// tests of file dialogs.
//
//   fake-portal ADDRESS ANSWERS RECORD
//
// Connects to the bus at ADDRESS, owns org.freedesktop.portal.Desktop and prints "ready"
// once it does. Each OpenFile or SaveFile call appends one line to the file RECORD, its
// fields separated by tabs:
//
//   METHOD  PARENT  TITLE  FILTERS  CURRENT_FILTER  CURRENT_NAME  MODAL
//
// where a filter reads `Name[*.a *.b]` (a MIME type pattern is written `mime:type`), the
// filters are separated by `;`, and MODAL is true, false or absent. A Close of an open
// request appends `Close` and the request's path. The first line of the file ANSWERS, read
// when a call arrives, says how it is answered:
//
//   choose URI   the user picked URI: Response 0 with `uris` [URI]
//   early URI    the same, with the Response sent before the call's reply
//   cancel       the user cancelled: Response 1
//   other        the dialog ended some other way: Response 2
//   hold         the dialog stays open until ANSWERS says choose, cancel or other
//   legacy       as hold, on a request path of the portal's own choosing, as portals
//                before version 0.9 did
//   vanish       replies, then leaves the bus without answering
//   spoof URI    as hold, while another client of the bus sends a Response choosing URI
//                on the request's path, as a program trying to slip a file in would
//   error        the call fails with org.freedesktop.DBus.Error.Failed
//   mute         the call is recorded and never replied to
//   garbled      replies, then sends a Response whose arguments are not `ua{sv}`
//
// Responses are broadcast rather than sent to the caller alone, so a caller that did not
// subscribe to its request's Response misses them. The tool exits when its bus goes away.

#include <dbus/dbus.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* FILE_CHOOSER = "org.freedesktop.portal.FileChooser";
constexpr const char* REQUEST = "org.freedesktop.portal.Request";

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "fake-portal: %s\n", message.c_str());
  std::exit(1);
}

struct Answer {
  std::string verb;
  std::string uri;
};

Answer read_answer(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  const size_t space = line.find(' ');
  if (space == std::string::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

bool final_answer(const Answer& answer) {
  return answer.verb == "choose" || answer.verb == "cancel" || answer.verb == "other";
}

std::string basic_string(DBusMessageIter* it) {
  const char* value = "";
  dbus_message_iter_get_basic(it, &value);
  return value;
}

// A filter `(sa(us))` as `Name[*.a *.b]`.
std::string read_filter(DBusMessageIter* filter) {
  DBusMessageIter fields;
  dbus_message_iter_recurse(filter, &fields);
  std::string out = basic_string(&fields) + "[";
  dbus_message_iter_next(&fields);
  DBusMessageIter patterns;
  dbus_message_iter_recurse(&fields, &patterns);
  bool first = true;
  for (; dbus_message_iter_get_arg_type(&patterns) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&patterns)) {
    DBusMessageIter pattern;
    dbus_message_iter_recurse(&patterns, &pattern);
    uint32_t kind = 0;
    dbus_message_iter_get_basic(&pattern, &kind);
    dbus_message_iter_next(&pattern);
    out += (first ? "" : " ") + std::string(kind == 1 ? "mime:" : "") + basic_string(&pattern);
    first = false;
  }
  return out + "]";
}

struct Call {
  std::string parent;
  std::string title;
  std::string token;
  std::string filters;
  std::string current_filter;
  std::string current_name;
  std::string modal;
};

Call read_call(DBusMessage* message) {
  Call call;
  DBusMessageIter args;
  if (!dbus_message_iter_init(message, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING) {
    return call;
  }
  call.parent = basic_string(&args);
  dbus_message_iter_next(&args);
  call.title = basic_string(&args);
  dbus_message_iter_next(&args);
  DBusMessageIter options;
  dbus_message_iter_recurse(&args, &options);
  for (; dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&options)) {
    DBusMessageIter entry;
    dbus_message_iter_recurse(&options, &entry);
    const std::string key = basic_string(&entry);
    dbus_message_iter_next(&entry);
    DBusMessageIter value;
    dbus_message_iter_recurse(&entry, &value);
    const int type = dbus_message_iter_get_arg_type(&value);
    if (key == "handle_token" && type == DBUS_TYPE_STRING) call.token = basic_string(&value);
    if (key == "current_name" && type == DBUS_TYPE_STRING) call.current_name = basic_string(&value);
    if (key == "current_filter" && type == DBUS_TYPE_STRUCT) call.current_filter = read_filter(&value);
    if (key == "modal" && type == DBUS_TYPE_BOOLEAN) {
      dbus_bool_t modal = FALSE;
      dbus_message_iter_get_basic(&value, &modal);
      call.modal = modal ? "true" : "false";
    }
    if (key == "filters" && type == DBUS_TYPE_ARRAY) {
      DBusMessageIter filters;
      dbus_message_iter_recurse(&value, &filters);
      for (; dbus_message_iter_get_arg_type(&filters) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&filters)) {
        call.filters += (call.filters.empty() ? "" : ";") + read_filter(&filters);
      }
    }
  }
  return call;
}

// The request path a portal of version 0.9 or later uses.
std::string request_path(std::string_view sender, std::string_view token) {
  std::string name(sender.substr(sender.starts_with(':') ? 1 : 0));
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return std::string(PORTAL_PATH) + "/request/" + name + "/" + std::string(token);
}

class Portal {
 public:
  Portal(DBusConnection* connection, std::string address, std::string answers, std::string record)
      : c_(connection), address_(std::move(address)), answers_(std::move(answers)), record_(std::move(record)) {}

  void handle(DBusMessage* message) {
    if (dbus_message_is_method_call(message, FILE_CHOOSER, "OpenFile") ||
        dbus_message_is_method_call(message, FILE_CHOOSER, "SaveFile")) {
      file_chooser(message);
    } else if (dbus_message_is_method_call(message, REQUEST, "Close")) {
      const std::string path = dbus_message_get_path(message);
      std::erase(held_, path);
      append_record("Close\t" + path);
      reply(message);
    } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL && !dbus_message_get_no_reply(message)) {
      DBusMessage* error = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "the fake portal has no such method");
      dbus_connection_send(c_, error, nullptr);
      dbus_message_unref(error);
    }
  }

  // Answers the held requests once ANSWERS has a final answer for them.
  void answer_held() {
    if (held_.empty()) return;
    const Answer answer = read_answer(answers_);
    if (!final_answer(answer)) return;
    for (const std::string& path : held_) respond(path, answer);
    held_.clear();
  }

 private:
  void file_chooser(DBusMessage* message) {
    const Call call = read_call(message);
    append_record(std::string(dbus_message_get_member(message)) + "\t" + call.parent + "\t" + call.title + "\t" +
                  call.filters + "\t" + call.current_filter + "\t" + call.current_name + "\t" + call.modal);
    const Answer answer = read_answer(answers_);
    if (answer.verb == "error") {
      DBusMessage* error = dbus_message_new_error(message, DBUS_ERROR_FAILED, "the fake portal was told to fail");
      dbus_connection_send(c_, error, nullptr);
      dbus_message_unref(error);
      return;
    }
    if (answer.verb == "mute") return;
    const std::string path = answer.verb == "legacy" ? std::string(PORTAL_PATH) + "/request/legacy/" +
                                                           std::to_string(++legacy_)
                                                     : request_path(dbus_message_get_sender(message), call.token);
    if (answer.verb == "early") respond(path, {"choose", answer.uri});
    if (answer.verb == "spoof") spoof(path, answer.uri);
    reply(message, path);
    if (answer.verb == "garbled") garble(path);
    if (answer.verb == "vanish") {
      dbus_connection_flush(c_);
      std::exit(0);
    }
    if (final_answer(answer)) {
      respond(path, answer);
    } else if (answer.verb == "hold" || answer.verb == "legacy" || answer.verb == "spoof") {
      held_.push_back(path);
    }
  }

  void reply(DBusMessage* message, const std::string& handle = {}) {
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (!handle.empty()) {
      const char* value = handle.c_str();
      dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &value, DBUS_TYPE_INVALID);
    }
    dbus_connection_send(c_, reply, nullptr);
    dbus_message_unref(reply);
  }

  // The same Response, sent from a connection that is not the portal's.
  void spoof(const std::string& path, const std::string& uri) {
    DBusConnection* portal = c_;
    DBusError error;
    dbus_error_init(&error);
    c_ = dbus_connection_open_private(address_.c_str(), &error);
    if (c_ == nullptr || !dbus_bus_register(c_, &error)) fail("can't join the bus a second time");
    respond(path, {"choose", uri});
    dbus_connection_flush(c_);
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
    c_ = portal;
  }

  // A Response carrying a string where its code belongs.
  void garble(const std::string& path) {
    DBusMessage* signal = dbus_message_new_signal(path.c_str(), REQUEST, "Response");
    const char* text = "0";
    dbus_message_append_args(signal, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    dbus_connection_send(c_, signal, nullptr);
    dbus_message_unref(signal);
  }

  void respond(const std::string& path, const Answer& answer) {
    DBusMessage* signal = dbus_message_new_signal(path.c_str(), REQUEST, "Response");
    const uint32_t code = answer.verb == "choose" ? 0 : answer.verb == "cancel" ? 1 : 2;
    DBusMessageIter args;
    dbus_message_iter_init_append(signal, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &code);
    DBusMessageIter results;
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (code == 0) {
      DBusMessageIter entry;
      DBusMessageIter value;
      DBusMessageIter uris;
      const char* key = "uris";
      const char* uri = answer.uri.c_str();
      dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &value);
      dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "s", &uris);
      dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri);
      dbus_message_iter_close_container(&value, &uris);
      dbus_message_iter_close_container(&entry, &value);
      dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&args, &results);
    dbus_connection_send(c_, signal, nullptr);
    dbus_message_unref(signal);
  }

  void append_record(const std::string& line) {
    std::ofstream out(record_, std::ios::app);
    out << line << '\n';
  }

  DBusConnection* c_;
  std::string address_;
  std::string answers_;
  std::string record_;
  std::vector<std::string> held_;
  int legacy_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) fail("usage: fake-portal ADDRESS ANSWERS RECORD");
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_connection_open_private(argv[1], &error);
  if (connection == nullptr || !dbus_bus_register(connection, &error)) {
    fail(std::string("can't join the bus: ") + (error.message != nullptr ? error.message : "?"));
  }
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  if (dbus_bus_request_name(connection, PORTAL_NAME, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
      DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    fail(std::string("can't own ") + PORTAL_NAME);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  Portal portal(connection, argv[1], argv[2], argv[3]);
  while (dbus_connection_read_write(connection, 50)) {
    while (DBusMessage* message = dbus_connection_pop_message(connection)) {
      portal.handle(message);
      dbus_message_unref(message);
    }
    portal.answer_held();
    dbus_connection_flush(connection);
  }
  return 0;
}
