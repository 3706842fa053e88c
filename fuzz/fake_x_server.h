#pragma once
// An X server in memory for the fuzz targets of the X11 shell's protocol code: the XCB
// requests that code makes are defined here, in the fuzz executable, so the linker
// binds them ahead of libxcb's and no display is needed. It keeps window properties
// with the server's own GetProperty rules (offsets, type mismatch, delete once read),
// records what is sent, and answers ConvertSelection the way a selection owner does.
// Only one server exists at a time; each request names it through the connection.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel_fuzz {

struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;
  /// 8, 16 or 32; the bytes are a whole number of units.
  uint8_t format = 8;
  std::string bytes;
};

struct Sent {
  xcb_window_t destination;
  xcb_client_message_event_t event;
};

struct Conversion {
  xcb_window_t requestor;
  xcb_atom_t selection;
  xcb_atom_t target;
  xcb_atom_t property;
};

/// What the selection's owner does when asked to convert: the property it writes on the
/// requestor (none writes nothing) and the notify it sends, with its own idea of the fields.
struct OwnerAnswer {
  std::optional<Property> data;
  /// The property the notify names; nothing names the one asked for.
  std::optional<xcb_atom_t> notify_property;
  /// Sent to another requestor or for another selection, when set.
  std::optional<xcb_window_t> notify_requestor;
  std::optional<xcb_atom_t> notify_selection;
  /// Unrelated events the server sends before the notify, each 32 bytes.
  std::vector<std::array<uint8_t, 32>> before;
  bool sends_notify = true;
};

class FakeXServer {
 public:
  FakeXServer();
  FakeXServer(const FakeXServer&) = delete;
  FakeXServer& operator=(const FakeXServer&) = delete;
  ~FakeXServer();

  /// The connection every faked request goes to.
  xcb_connection_t* connection();

  std::map<std::pair<xcb_window_t, xcb_atom_t>, Property> properties;
  /// The answer to TranslateCoordinates; nothing is an error reply.
  std::optional<std::pair<int16_t, int16_t>> translated;
  /// The window size GetGeometry reports; nothing is an error reply.
  std::optional<std::pair<uint16_t, uint16_t>> geometry;
  xcb_window_t selection_owner = XCB_WINDOW_NONE;
  OwnerAnswer owner_answer;
  bool broken = false;

  /// Events waiting to be read with xcb_poll_for_event.
  std::deque<std::array<uint8_t, 32>> events;
  /// Every event handed out, in order.
  std::vector<std::array<uint8_t, 32>> handed;
  std::vector<Sent> sent;
  std::vector<Conversion> conversions;

  // The requests made whose replies are not read yet, by sequence number.
  struct Pending {
    uint8_t kind;
    std::array<uint32_t, 6> args;
  };
  unsigned int request(uint8_t kind, std::array<uint32_t, 6> args);
  std::optional<Pending> take(unsigned int sequence);

 private:
  std::map<unsigned int, Pending> pending_;
  unsigned int next_ = 1;
};

}  // namespace ostrel_fuzz
