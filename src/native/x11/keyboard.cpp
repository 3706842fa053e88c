#include "native/x11/keyboard.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <array>

namespace orvane::native::x11 {

const char* named_keysym(xkb_keysym_t keysym) {
  switch (keysym) {
    case XKB_KEY_Return: case XKB_KEY_KP_Enter: return "Enter";
    case XKB_KEY_Escape: return "Escape";
    case XKB_KEY_BackSpace: return "Backspace";
    case XKB_KEY_Delete: case XKB_KEY_KP_Delete: return "Delete";
    case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: return "Tab";
    case XKB_KEY_Up: case XKB_KEY_KP_Up: return "ArrowUp";
    case XKB_KEY_Down: case XKB_KEY_KP_Down: return "ArrowDown";
    case XKB_KEY_Left: case XKB_KEY_KP_Left: return "ArrowLeft";
    case XKB_KEY_Right: case XKB_KEY_KP_Right: return "ArrowRight";
    case XKB_KEY_Home: case XKB_KEY_KP_Home: return "Home";
    case XKB_KEY_End: case XKB_KEY_KP_End: return "End";
    case XKB_KEY_Prior: case XKB_KEY_KP_Prior: return "PageUp";
    case XKB_KEY_Next: case XKB_KEY_KP_Next: return "PageDown";
    case XKB_KEY_Shift_L: case XKB_KEY_Shift_R: return "Shift";
    case XKB_KEY_Control_L: case XKB_KEY_Control_R: return "Control";
    case XKB_KEY_Alt_L: case XKB_KEY_Alt_R: return "Alt";
    case XKB_KEY_ISO_Level3_Shift: case XKB_KEY_Mode_switch: return "AltGraph";
    case XKB_KEY_Caps_Lock: return "CapsLock";
    case XKB_KEY_Meta_L: case XKB_KEY_Meta_R: case XKB_KEY_Super_L: case XKB_KEY_Super_R: return "Meta";
    default: return nullptr;
  }
}

Keyboard::Keyboard(xcb_connection_t* connection) : connection_(connection) {
  context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (context_ == nullptr) return;
  if (xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                  XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
    return;
  }
  device_ = xkb_x11_get_core_keyboard_device_id(connection_);
  reload();
}

void Keyboard::reload() {
  if (context_ == nullptr || device_ < 0) return;
  decltype(keymap_) keymap(
      xkb_x11_keymap_new_from_device(context_.get(), connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (keymap == nullptr) return;
  decltype(state_) state(xkb_x11_state_new_from_device(keymap.get(), connection_, device_));
  if (state == nullptr) return;
  state_ = std::move(state);
  keymap_ = std::move(keymap);
}

std::string Keyboard::name(xcb_keycode_t keycode, uint16_t state) {
  if (state_ == nullptr) return "Unidentified";
  // The event carries the modifiers and group that were in force when it was sent, which
  // is what the text must follow, not whatever the keyboard's state is by now.
  xkb_state_update_mask(state_.get(), state & 0xFFu, 0, 0, 0, 0, (state >> 13) & 0x3u);
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_.get(), keycode);
  if (const char* named = named_keysym(keysym)) return named;
  std::array<char, 64> text{};
  // The keysym's own character: the state's text would turn Ctrl+A into 0x01, and
  // shortcuts are told apart by their letter.
  const int length = xkb_keysym_to_utf8(keysym, text.data(), text.size()) - 1;
  // Control characters (the Tab or Escape a keysym may spell) are no text to insert.
  if (length <= 0 || static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F) return "Unidentified";
  return std::string(text.data(), static_cast<size_t>(length));
}

}  // namespace orvane::native::x11
