#pragma once
// The X11 atoms the editor window speaks, interned once per connection.

#include <xcb/xcb.h>

namespace orvane::native::x11 {

struct Atoms {
  xcb_atom_t wm_name;
  xcb_atom_t utf8_string;
  xcb_atom_t xembed_info;
  xcb_atom_t resource_manager;
  xcb_atom_t xdnd_aware;
  xcb_atom_t xdnd_proxy;
  xcb_atom_t xdnd_enter;
  xcb_atom_t xdnd_position;
  xcb_atom_t xdnd_status;
  xcb_atom_t xdnd_leave;
  xcb_atom_t xdnd_drop;
  xcb_atom_t xdnd_finished;
  xcb_atom_t xdnd_selection;
  xcb_atom_t xdnd_type_list;
  xcb_atom_t xdnd_action_copy;
  xcb_atom_t uri_list;
  xcb_atom_t drop_data;
  xcb_atom_t clipboard;
  xcb_atom_t paste_data;
  xcb_atom_t incr;
  xcb_atom_t targets;

  /// Interns every atom with one round trip for all of them.
  static Atoms intern(xcb_connection_t* connection);
};

}  // namespace orvane::native::x11
