// Arbitrary D-Bus messages read as the portal's Response. Any client on the session bus
// can send us a signal, so a message is built from the input with any type, path, sender
// and arguments libdbus would deliver (valid UTF-8, valid paths, nested containers of
// every kind), and the reading is compared with what was written: only a Response with a
// sender and a code first is one; its code, path and sender are the ones sent; its file
// is the first string of the first `uris` entry whose value is a list of strings; and a
// file the dialog hands on is a local absolute path without a NUL.

#include <dbus/dbus.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "native/dialogs/portal_response.h"

namespace {

using namespace ostrel_fuzz;

constexpr const char* REQUEST = "org.freedesktop.portal.Request";
constexpr const char* PATHS[] = {"/org/freedesktop/portal/desktop/request/1_7/orvane_0123abcd", "/",
                                 "/org/freedesktop/portal/desktop"};
constexpr std::string_view TOP[] = {"u", "u", "a{sv}", "a{sv}", "s", "i", "as", "v", "(us)", "o"};
constexpr std::string_view VARIANT[] = {"as", "as", "s", "u", "a{sv}", "ao", "a(us)", "b", "ay", "v", "aas"};
constexpr const char* KEYS[] = {"uris", "uris", "choices", "current_filter", ""};

// The length of the first complete type in `sig`.
size_t complete_type(std::string_view sig) {
  if (sig.empty()) return 0;
  if (sig[0] == 'a') return 1 + complete_type(sig.substr(1));
  if (sig[0] != '(' && sig[0] != '{') return 1;
  int depth = 0;
  for (size_t i = 0; i < sig.size(); ++i) {
    depth += sig[i] == '(' || sig[i] == '{' ? 1 : sig[i] == ')' || sig[i] == '}' ? -1 : 0;
    if (depth == 0) return i + 1;
  }
  return sig.size();
}

class Builder {
 public:
  explicit Builder(Bytes& in) : in_(in) {}

  /// The first of the `uris` a reader should find, as written.
  std::optional<std::string> expected_uri;

  // Writes one value of the complete type `sig`. `results` marks the entries of the
  // Response's results dictionary, `uris` the list of strings of a `uris` entry there.
  void value(DBusMessageIter* into, std::string_view sig, int depth, bool results = false, bool uris = false) {
    switch (sig[0]) {
      case 'u': basic(into, DBUS_TYPE_UINT32, in_.u32()); break;
      case 'i': basic(into, DBUS_TYPE_INT32, static_cast<int32_t>(in_.u32())); break;
      case 'b': basic(into, DBUS_TYPE_BOOLEAN, static_cast<dbus_bool_t>(in_.u8() & 1)); break;
      case 'y': basic(into, DBUS_TYPE_BYTE, in_.u8()); break;
      case 'o': basic(into, DBUS_TYPE_OBJECT_PATH, in_.pick(PATHS)); break;
      case 's': {
        const std::string text = clean(in_.text(300));
        if (uris && !expected_uri) expected_uri = text;
        basic(into, DBUS_TYPE_STRING, text.c_str());
        break;
      }
      case 'a': {
        const std::string element(sig.substr(1, complete_type(sig.substr(1))));
        DBusMessageIter array;
        open(into, DBUS_TYPE_ARRAY, element.c_str(), &array);
        const size_t count = depth > 3 ? 0 : in_.u8() % 4;
        for (size_t i = 0; i < count; ++i) value(&array, element, depth + 1, results, uris && i == 0);
        close(into, &array);
        break;
      }
      case '(': {
        DBusMessageIter fields;
        open(into, DBUS_TYPE_STRUCT, nullptr, &fields);
        for (std::string_view rest = sig.substr(1, sig.size() - 2); !rest.empty();) {
          const size_t n = complete_type(rest);
          value(&fields, rest.substr(0, n), depth + 1);
          rest.remove_prefix(n);
        }
        close(into, &fields);
        break;
      }
      case '{': {
        DBusMessageIter entry;
        open(into, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        const std::string key = in_.u8() % 8 ? in_.pick(KEYS) : clean(in_.text(16));
        basic(&entry, DBUS_TYPE_STRING, key.c_str());
        // Only the list of strings in a results entry named `uris` holds the file.
        const std::string_view inner = depth > 3 ? "u" : in_.pick(VARIANT);
        DBusMessageIter variant;
        const std::string inner_sig(inner);
        open(&entry, DBUS_TYPE_VARIANT, inner_sig.c_str(), &variant);
        value(&variant, inner, depth + 1, false, results && key == "uris" && inner == "as");
        close(&entry, &variant);
        close(into, &entry);
        break;
      }
      case 'v': {
        const std::string inner(depth > 3 ? "u" : in_.pick(VARIANT));
        DBusMessageIter variant;
        open(into, DBUS_TYPE_VARIANT, inner.c_str(), &variant);
        value(&variant, inner, depth + 1);
        close(into, &variant);
        break;
      }
      default: check(false, "a signature the builder does not know");
    }
  }

 private:
  // libdbus takes only valid UTF-8 without NUL in a string.
  static std::string clean(std::string_view raw) {
    std::string text = orvane::base::replace_invalid_utf8(raw);
    std::erase(text, '\0');
    return text;
  }
  template <typename T>
  static void basic(DBusMessageIter* into, int type, T value) {
    check(dbus_message_iter_append_basic(into, type, &value) != FALSE, "libdbus out of memory");
  }
  static void open(DBusMessageIter* into, int type, const char* sig, DBusMessageIter* inner) {
    check(dbus_message_iter_open_container(into, type, sig, inner) != FALSE, "libdbus out of memory");
  }
  static void close(DBusMessageIter* into, DBusMessageIter* inner) {
    check(dbus_message_iter_close_container(into, inner) != FALSE, "libdbus out of memory");
  }

  Bytes& in_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const uint8_t how = in.u8();
  const char* path = in.pick(PATHS);
  const char* interface = how & 1 ? "org.freedesktop.DBus" : REQUEST;
  const char* member = how & 2 ? "Closed" : "Response";
  const bool signal = (how & 4) == 0;
  std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)> message(
      signal ? dbus_message_new_signal(path, interface, member)
             : dbus_message_new_method_call("org.freedesktop.portal.Desktop", path, interface, member),
      &dbus_message_unref);
  check(message != nullptr, "libdbus out of memory");
  const char* senders[] = {":1.7", "org.freedesktop.portal.Desktop", nullptr};
  const char* sender = in.pick(senders);
  if (sender != nullptr) dbus_message_set_sender(message.get(), sender);

  Builder builder(in);
  DBusMessageIter args;
  dbus_message_iter_init_append(message.get(), &args);
  const size_t count = in.u8() % 5;
  std::optional<uint32_t> code;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view sig = in.pick(TOP);
    if (i == 0 && sig == "u") {
      // The code, read back below; the same bytes the builder would take.
      code = in.u32();
      check(dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &*code) != FALSE, "libdbus out of memory");
      continue;
    }
    builder.value(&args, sig, 0, i == 1 && code && sig == "a{sv}");
  }

  const auto response = orvane::native::read_response(message.get());
  const bool is_response = signal && !(how & 3) && sender != nullptr;
  check(response.has_value() == is_response, "a message taken for a Response, or a Response missed");
  if (!response) return 0;
  check(response->code == code && response->path == path && response->sender == sender,
        "a Response read with other fields than were sent");
  check(response->uri == builder.expected_uri, "a Response's file is not the first of its uris");

  const orvane::native::DialogResult result = orvane::native::chosen_file(*response, "studio");
  if (!code) {
    check(!result && result.error() == orvane::native::NO_ANSWER, "a garbled Response read as an answer");
  } else if (*code != 0) {
    check(result && !*result, "a Response that chose nothing gave a file");
  } else if (result) {
    check(result->has_value(), "a chosen Response without a file or a reason");
    check((*result)->starts_with('/') && (*result)->find('\0') == std::string::npos,
          "a chosen file the system can't open");
  } else {
    check(!result.error().empty(), "an unusable choice without a reason");
  }
  return 0;
}
