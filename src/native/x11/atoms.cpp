#include "native/x11/atoms.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace orvane::native::x11 {

Atoms Atoms::intern(xcb_connection_t* connection) {
  static constexpr std::array NAMES{
      "WM_NAME",       "UTF8_STRING",   "_XEMBED_INFO", "RESOURCE_MANAGER", "XdndAware",     "XdndProxy",
      "XdndEnter",     "XdndPosition",  "XdndStatus",   "XdndLeave",        "XdndDrop",      "XdndFinished",
      "XdndSelection", "XdndTypeList",  "XdndActionCopy", "text/uri-list",  "ORVANE_DROP",
      "CLIPBOARD",     "ORVANE_PASTE",  "INCR",         "TARGETS",
  };
  static_assert(NAMES.size() * sizeof(xcb_atom_t) == sizeof(Atoms), "one name per atom, in field order");
  std::array<xcb_intern_atom_cookie_t, NAMES.size()> cookies{};
  for (size_t i = 0; i < NAMES.size(); ++i) {
    cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(NAMES[i])), NAMES[i]);
  }
  std::array<xcb_atom_t, NAMES.size()> atoms{};
  for (size_t i = 0; i < NAMES.size(); ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
  }
  Atoms out{};
  std::memcpy(&out, atoms.data(), sizeof(out));
  return out;
}

}  // namespace orvane::native::x11
