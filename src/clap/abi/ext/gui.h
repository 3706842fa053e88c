#pragma once
// GUI extension: the plug-in's editor, embedded in a host window or floating on its own.
// X11 sizes are physical pixels; the host passes its scale factor through set_scale.

#include <cstddef>
#include <cstdint>

#include "clap/abi/host.h"
#include "clap/abi/plugin.h"

namespace orvane::clap::abi {

/// Extension id of clap_plugin_gui and clap_host_gui.
inline constexpr char CLAP_EXT_GUI[] = "clap.gui";

/// Windows HWND embedding (physical pixels).
inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";
/// macOS NSView embedding (logical pixels, no set_scale).
inline constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";
/// X11 window embedding (physical pixels).
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
/// Wayland, floating windows only (physical pixels).
inline constexpr char CLAP_WINDOW_API_WAYLAND[] = "wayland";

/// Windows window handle.
using clap_hwnd = void*;
/// macOS view pointer.
using clap_nsview = void*;
/// X11 window id (an XID, 64 bits wide on LP64).
using clap_xwnd = unsigned long;

/// A window handle tagged with the API that interprets it.
struct clap_window {
  const char* api;  ///< one of the CLAP_WINDOW_API_* strings
  union {
    clap_nsview cocoa;
    clap_xwnd x11;
    clap_hwnd win32;
    void* ptr;  ///< for APIs outside this list
  };
};
static_assert(CStruct<clap_window>);
static_assert(sizeof(clap_window) == 16);
static_assert(offsetof(clap_window, api) == 0);
static_assert(offsetof(clap_window, cocoa) == 8);
static_assert(offsetof(clap_window, x11) == 8);
static_assert(offsetof(clap_window, win32) == 8);
static_assert(offsetof(clap_window, ptr) == 8);

/// How the host may resize the editor; the ratio applies only when both axes resize.
struct clap_gui_resize_hints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
};
static_assert(CStruct<clap_gui_resize_hints>);
static_assert(sizeof(clap_gui_resize_hints) == 12);
static_assert(offsetof(clap_gui_resize_hints, can_resize_horizontally) == 0);
static_assert(offsetof(clap_gui_resize_hints, can_resize_vertically) == 1);
static_assert(offsetof(clap_gui_resize_hints, preserve_aspect_ratio) == 2);
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_width) == 4);
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_height) == 8);

/// Plug-in side; every call on the main thread, true on success.
struct clap_plugin_gui {
  bool (*is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
  bool (*get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
  bool (*create)(const clap_plugin* plugin, const char* api, bool is_floating);
  void (*destroy)(const clap_plugin* plugin);
  bool (*set_scale)(const clap_plugin* plugin, double scale);  ///< false when ignored
  bool (*get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*can_resize)(const clap_plugin* plugin);
  bool (*get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
  /// Rounds a proposed size to the nearest usable one without resizing.
  bool (*adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool (*set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
  bool (*set_parent)(const clap_plugin* plugin, const clap_window* window);  ///< embedded only
  bool (*set_transient)(const clap_plugin* plugin, const clap_window* window);  ///< floating only
  void (*suggest_title)(const clap_plugin* plugin, const char* title);  ///< floating only
  bool (*show)(const clap_plugin* plugin);
  bool (*hide)(const clap_plugin* plugin);
};
static_assert(CStruct<clap_plugin_gui>);
static_assert(sizeof(clap_plugin_gui) == 120);
static_assert(offsetof(clap_plugin_gui, is_api_supported) == 0);
static_assert(offsetof(clap_plugin_gui, get_preferred_api) == 8);
static_assert(offsetof(clap_plugin_gui, create) == 16);
static_assert(offsetof(clap_plugin_gui, destroy) == 24);
static_assert(offsetof(clap_plugin_gui, set_scale) == 32);
static_assert(offsetof(clap_plugin_gui, get_size) == 40);
static_assert(offsetof(clap_plugin_gui, can_resize) == 48);
static_assert(offsetof(clap_plugin_gui, get_resize_hints) == 56);
static_assert(offsetof(clap_plugin_gui, adjust_size) == 64);
static_assert(offsetof(clap_plugin_gui, set_size) == 72);
static_assert(offsetof(clap_plugin_gui, set_parent) == 80);
static_assert(offsetof(clap_plugin_gui, set_transient) == 88);
static_assert(offsetof(clap_plugin_gui, suggest_title) == 96);
static_assert(offsetof(clap_plugin_gui, show) == 104);
static_assert(offsetof(clap_plugin_gui, hide) == 112);

/// Host side; every call may come from any thread.
struct clap_host_gui {
  void (*resize_hints_changed)(const clap_host* host);
  /// True when accepted; the host then does not call set_size.
  bool (*request_resize)(const clap_host* host, uint32_t width, uint32_t height);
  bool (*request_show)(const clap_host* host);
  bool (*request_hide)(const clap_host* host);
  void (*closed)(const clap_host* host, bool was_destroyed);  ///< floating window closed
};
static_assert(CStruct<clap_host_gui>);
static_assert(sizeof(clap_host_gui) == 40);
static_assert(offsetof(clap_host_gui, resize_hints_changed) == 0);
static_assert(offsetof(clap_host_gui, request_resize) == 8);
static_assert(offsetof(clap_host_gui, request_show) == 16);
static_assert(offsetof(clap_host_gui, request_hide) == 24);
static_assert(offsetof(clap_host_gui, closed) == 32);

}  // namespace orvane::clap::abi
