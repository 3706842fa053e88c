#include "fake_x_server.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/fatal.h"

namespace ostrel_fuzz {

namespace {

FakeXServer* current = nullptr;

enum Kind : uint8_t { GET_PROPERTY, TRANSLATE, GEOMETRY, SELECTION_OWNER };

FakeXServer& server(xcb_connection_t* c) {
  if (current == nullptr || c != current->connection()) orvane::base::fatal("an XCB call without the fake server's connection");
  return *current;
}

template <typename T>
T* reply_of(size_t extra = 0) {
  auto* reply = static_cast<T*>(std::calloc(1, sizeof(T) + extra));
  reply->response_type = 1;  // a reply, as the server marks it
  return reply;
}

// GetProperty as the server answers it: a missing property is type None; another type
// than asked gives the real type and size and no data; otherwise the slice from the
// offset in 32-bit units, and the property goes when asked to and nothing is left.
xcb_get_property_reply_t* get_property(FakeXServer& s, const std::array<uint32_t, 6>& a) {
  const auto key = std::make_pair(a[1], a[2]);
  const auto found = s.properties.find(key);
  if (found == s.properties.end()) return reply_of<xcb_get_property_reply_t>();
  const Property& property = found->second;
  if (a[3] != XCB_GET_PROPERTY_TYPE_ANY && a[3] != property.type) {
    auto* reply = reply_of<xcb_get_property_reply_t>();
    reply->type = property.type;
    reply->format = property.format;
    reply->bytes_after = static_cast<uint32_t>(property.bytes.size());
    return reply;
  }
  const uint64_t size = property.bytes.size();
  const uint64_t offset = 4ull * a[4];
  if (offset > size) return nullptr;  // BadValue
  const uint64_t length = std::min<uint64_t>(size - offset, 4ull * a[5]);
  auto* reply = reply_of<xcb_get_property_reply_t>(length);
  reply->type = property.type;
  reply->format = property.format;
  reply->bytes_after = static_cast<uint32_t>(size - offset - length);
  reply->value_len = static_cast<uint32_t>(length / (property.format / 8));
  reply->length = static_cast<uint32_t>((length + 3) / 4);
  std::memcpy(reply + 1, property.bytes.data() + offset, length);
  if (a[0] != 0 && reply->bytes_after == 0) s.properties.erase(key);
  return reply;
}

// The request a reply answers; a reply for a request never made is the driver's fault.
FakeXServer::Pending answered(xcb_connection_t* c, unsigned int sequence, Kind kind, xcb_generic_error_t** e) {
  if (e != nullptr) *e = nullptr;
  const auto pending = server(c).take(sequence);
  if (!pending || pending->kind != kind) orvane::base::fatal("an XCB reply for a request never made");
  return *pending;
}

}  // namespace

FakeXServer::FakeXServer() {
  if (current != nullptr) orvane::base::fatal("one fake X server at a time");
  current = this;
}

FakeXServer::~FakeXServer() { current = nullptr; }

xcb_connection_t* FakeXServer::connection() { return reinterpret_cast<xcb_connection_t*>(this); }

unsigned int FakeXServer::request(uint8_t kind, std::array<uint32_t, 6> args) {
  pending_[next_] = {kind, args};
  return next_++;
}

std::optional<FakeXServer::Pending> FakeXServer::take(unsigned int sequence) {
  const auto found = pending_.find(sequence);
  if (found == pending_.end()) return std::nullopt;
  const Pending pending = found->second;
  pending_.erase(found);
  return pending;
}

}  // namespace ostrel_fuzz

using ostrel_fuzz::FakeXServer;
using ostrel_fuzz::server;

// The requests, with libxcb's own signatures (the header's extern "C" applies).

int xcb_flush(xcb_connection_t* c) {
  server(c);
  return 1;
}

int xcb_connection_has_error(xcb_connection_t* c) { return server(c).broken ? XCB_CONN_ERROR : 0; }

int xcb_get_file_descriptor(xcb_connection_t* c) {
  server(c);
  return -1;
}

xcb_generic_event_t* xcb_poll_for_event(xcb_connection_t* c) {
  FakeXServer& s = server(c);
  if (s.events.empty()) return nullptr;
  auto* event = static_cast<xcb_generic_event_t*>(std::calloc(1, sizeof(xcb_generic_event_t)));
  std::memcpy(event, s.events.front().data(), 32);
  s.handed.push_back(s.events.front());
  s.events.pop_front();
  return event;
}

xcb_void_cookie_t xcb_change_property(xcb_connection_t* c, uint8_t mode, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type, uint8_t format, uint32_t data_len, const void* data) {
  FakeXServer& s = server(c);
  if (mode != XCB_PROP_MODE_REPLACE) orvane::base::fatal("the fake X server only replaces properties");
  s.properties[{window, property}] = {type, format, std::string(static_cast<const char*>(data), data_len * (format / 8))};
  return {0};
}

xcb_void_cookie_t xcb_delete_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  server(c).properties.erase({window, property});
  return {0};
}

xcb_get_property_cookie_t xcb_get_property(xcb_connection_t* c, uint8_t _delete, xcb_window_t window,
                                           xcb_atom_t property, xcb_atom_t type, uint32_t long_offset,
                                           uint32_t long_length) {
  return {server(c).request(ostrel_fuzz::GET_PROPERTY, {_delete, window, property, type, long_offset, long_length})};
}

xcb_get_property_reply_t* xcb_get_property_reply(xcb_connection_t* c, xcb_get_property_cookie_t cookie,
                                                 xcb_generic_error_t** e) {
  const FakeXServer::Pending pending = ostrel_fuzz::answered(c, cookie.sequence, ostrel_fuzz::GET_PROPERTY, e);
  return ostrel_fuzz::get_property(server(c), pending.args);
}

xcb_translate_coordinates_cookie_t xcb_translate_coordinates(xcb_connection_t* c, xcb_window_t, xcb_window_t, int16_t,
                                                             int16_t) {
  return {server(c).request(ostrel_fuzz::TRANSLATE, {})};
}

xcb_translate_coordinates_reply_t* xcb_translate_coordinates_reply(xcb_connection_t* c,
                                                                   xcb_translate_coordinates_cookie_t cookie,
                                                                   xcb_generic_error_t** e) {
  ostrel_fuzz::answered(c, cookie.sequence, ostrel_fuzz::TRANSLATE, e);
  const FakeXServer& s = server(c);
  if (!s.translated) return nullptr;
  auto* reply = ostrel_fuzz::reply_of<xcb_translate_coordinates_reply_t>();
  reply->same_screen = 1;
  reply->dst_x = s.translated->first;
  reply->dst_y = s.translated->second;
  return reply;
}

xcb_get_geometry_cookie_t xcb_get_geometry(xcb_connection_t* c, xcb_drawable_t) {
  return {server(c).request(ostrel_fuzz::GEOMETRY, {})};
}

xcb_get_geometry_reply_t* xcb_get_geometry_reply(xcb_connection_t* c, xcb_get_geometry_cookie_t cookie,
                                                 xcb_generic_error_t** e) {
  ostrel_fuzz::answered(c, cookie.sequence, ostrel_fuzz::GEOMETRY, e);
  const FakeXServer& s = server(c);
  if (!s.geometry) return nullptr;
  auto* reply = ostrel_fuzz::reply_of<xcb_get_geometry_reply_t>();
  reply->width = s.geometry->first;
  reply->height = s.geometry->second;
  return reply;
}

xcb_get_selection_owner_cookie_t xcb_get_selection_owner(xcb_connection_t* c, xcb_atom_t) {
  return {server(c).request(ostrel_fuzz::SELECTION_OWNER, {})};
}

xcb_get_selection_owner_reply_t* xcb_get_selection_owner_reply(xcb_connection_t* c,
                                                               xcb_get_selection_owner_cookie_t cookie,
                                                               xcb_generic_error_t** e) {
  ostrel_fuzz::answered(c, cookie.sequence, ostrel_fuzz::SELECTION_OWNER, e);
  auto* reply = ostrel_fuzz::reply_of<xcb_get_selection_owner_reply_t>();
  reply->owner = server(c).selection_owner;
  return reply;
}

xcb_void_cookie_t xcb_convert_selection(xcb_connection_t* c, xcb_window_t requestor, xcb_atom_t selection,
                                        xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time) {
  FakeXServer& s = server(c);
  s.conversions.push_back({requestor, selection, target, property});
  const ostrel_fuzz::OwnerAnswer& answer = s.owner_answer;
  if (answer.data) s.properties[{requestor, property}] = *answer.data;
  for (const auto& event : answer.before) s.events.push_back(event);
  if (answer.sends_notify) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = time;
    notify.requestor = answer.notify_requestor.value_or(requestor);
    notify.selection = answer.notify_selection.value_or(selection);
    notify.target = target;
    notify.property = answer.notify_property.value_or(answer.data ? property : XCB_ATOM_NONE);
    std::array<uint8_t, 32> raw{};
    std::memcpy(raw.data(), &notify, sizeof notify);
    s.events.push_back(raw);
  }
  return {0};
}

xcb_void_cookie_t xcb_send_event(xcb_connection_t* c, uint8_t, xcb_window_t destination, uint32_t, const char* event) {
  FakeXServer& s = server(c);
  ostrel_fuzz::Sent sent{destination, {}};
  std::memcpy(&sent.event, event, sizeof sent.event);
  s.sent.push_back(sent);
  return {0};
}
