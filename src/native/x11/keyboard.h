#pragma once
// Key names and typed text for X11 key events, from the user's real keyboard layout
// through xkbcommon, so a French or German layout types what its keycaps say.

#include <cstdint>
#include <memory>
#include <string>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

namespace orvane::native::x11 {

class Keyboard {
 public:
  /// The keyboard of `connection`; without the XKB extension keys come out unnamed.
  explicit Keyboard(xcb_connection_t* connection);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  /// The key's name for named keys ("ArrowLeft", "Shift") and the text it types for
  /// character keys, under the modifiers and group of `state` (the event's state field).
  std::string name(xcb_keycode_t keycode, uint16_t state);
  /// Re-reads the layout after the server announced a change.
  void reload();

 private:
  xcb_connection_t* connection_;
  // Each xkbcommon object released by its own unref call.
  template <auto Unref>
  struct Release {
    void operator()(auto* object) const { Unref(object); }
  };
  std::unique_ptr<xkb_context, Release<xkb_context_unref>> context_;
  std::unique_ptr<xkb_keymap, Release<xkb_keymap_unref>> keymap_;
  std::unique_ptr<xkb_state, Release<xkb_state_unref>> state_;
  int32_t device_ = -1;
};

/// The name the toolkit knows a keysym by, or nothing for keys that type text.
const char* named_keysym(xkb_keysym_t keysym);

}  // namespace orvane::native::x11
