#pragma once
// XCB replies as owned objects, and atoms by name: what every X11 client of the host and
// its tests asks the server for.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace orvane::host {

/// A reply (or event) XCB allocated, freed with this object.
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

/// Takes ownership of `reply`, which may be null.
template <class T>
XcbReply<T> owned(T* reply) {
  return {reply, &std::free};
}

/// The atom called `name`, made when the server has none yet; XCB_ATOM_NONE when refused.
inline xcb_atom_t intern_atom(xcb_connection_t* c, std::string_view name) {
  const auto reply = owned(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace orvane::host
