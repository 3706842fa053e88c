// Reading the portal's Response signal, from messages built the way the bus delivers them.

#include "native/dialogs/portal_response.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace portal_response_test {

using orvane::native::chosen_file;
using orvane::native::DialogResult;
using orvane::native::NO_ANSWER;
using orvane::native::read_response;

constexpr const char* PATH = "/org/freedesktop/portal/desktop/request/1_7/orvane_0123abcd";
constexpr const char* SENDER = ":1.7";

using Message = std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)>;

// One results entry: its key, and the strings of its value, an `as` unless `as_string`.
struct Entry {
  std::string key;
  std::vector<std::string> strings;
  bool as_string = false;
};

struct Sent {
  const char* member = "Response";
  const char* sender = SENDER;
  bool code_first = true;
  uint32_t code = 0;
  std::vector<Entry> results;
};

Message message_of(const Sent& sent) {
  Message message(dbus_message_new_signal(PATH, "org.freedesktop.portal.Request", sent.member), &dbus_message_unref);
  if (sent.sender != nullptr) dbus_message_set_sender(message.get(), sent.sender);
  DBusMessageIter args;
  dbus_message_iter_init_append(message.get(), &args);
  if (sent.code_first) {
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &sent.code);
  } else {
    const char* text = "0";
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
  }
  DBusMessageIter dict;
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
  for (const Entry& entry : sent.results) {
    DBusMessageIter pair;
    DBusMessageIter variant;
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &pair);
    const char* key = entry.key.c_str();
    dbus_message_iter_append_basic(&pair, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&pair, DBUS_TYPE_VARIANT, entry.as_string ? "s" : "as", &variant);
    if (entry.as_string) {
      const char* text = entry.strings.front().c_str();
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &text);
    } else {
      DBusMessageIter list;
      dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &list);
      for (const std::string& s : entry.strings) {
        const char* text = s.c_str();
        dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &text);
      }
      dbus_message_iter_close_container(&variant, &list);
    }
    dbus_message_iter_close_container(&pair, &variant);
    dbus_message_iter_close_container(&dict, &pair);
  }
  dbus_message_iter_close_container(&args, &dict);
  return message;
}

TEST(PortalResponse, OnlyAResponseWithASenderIsOneAndAGarbledOneGivesNoAnswer) {
  const struct {
    const char* name;
    Sent sent;
    bool is_response;
  } rows[] = {
      {"a Response", {}, true},
      {"another signal of the request", {.member = "Closed", .results = {}}, false},
      {"no sender", {.sender = nullptr, .results = {}}, false},
      {"a string where the code goes", {.code_first = false, .results = {}}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Message message = message_of(row.sent);
    const auto response = read_response(message.get());
    ASSERT_EQ(response.has_value(), row.is_response);
    if (!response) continue;
    EXPECT_EQ(response->path, PATH);
    EXPECT_EQ(response->sender, SENDER);
    EXPECT_EQ(response->code.has_value(), row.sent.code_first);
    if (!response->code) {
      EXPECT_EQ(chosen_file(*response, "studio"), DialogResult(std::unexpected(std::string(NO_ANSWER))));
    }
  }
}

TEST(PortalResponse, TheFileIsTheFirstOfTheUrisWhenTheUserChose) {
  const DialogResult no_local_file = std::unexpected(std::string("the file dialog chose no local file"));
  const struct {
    const char* name;
    Sent sent;
    std::optional<std::string> uri;
    DialogResult result;
  } rows[] = {
      {"chosen",
       {.results = {{"uris", {"file:///tmp/Warm%20Tape.preset", "file:///tmp/b.preset"}}}},
       "file:///tmp/Warm%20Tape.preset",
       DialogResult("/tmp/Warm Tape.preset")},
      {"after other entries",
       {.results = {{"choices", {"x"}}, {"uris", {}}, {"uris", {"file://studio/tmp/c.preset"}}}},
       "file://studio/tmp/c.preset",
       DialogResult("/tmp/c.preset")},
      {"cancelled", {.code = 1, .results = {{"uris", {"file:///tmp/a.preset"}}}}, "file:///tmp/a.preset",
       DialogResult(std::nullopt)},
      {"ended otherwise", {.code = 2, .results = {}}, std::nullopt, DialogResult(std::nullopt)},
      {"chosen without uris", {}, std::nullopt, no_local_file},
      {"uris as one string", {.results = {{"uris", {"file:///tmp/a.preset"}, true}}}, std::nullopt, no_local_file},
      {"a file elsewhere", {.results = {{"uris", {"file://elsewhere/tmp/a.preset"}}}}, "file://elsewhere/tmp/a.preset",
       no_local_file},
      {"not a file", {.results = {{"uris", {"https://example.com/a.preset"}}}}, "https://example.com/a.preset",
       no_local_file},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Message message = message_of(row.sent);
    const auto response = read_response(message.get());
    ASSERT_TRUE(response);
    EXPECT_EQ(response->code, row.sent.code);
    EXPECT_EQ(response->uri, row.uri);
    EXPECT_EQ(chosen_file(*response, "studio"), row.result);
  }
}

}  // namespace portal_response_test
