// "clap.gui": embeds the editor window in the host's X11 window and negotiates its size in
// zoom steps. The editor state lives as long as the instance; only the window comes and goes.

#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "build_stamp.h"
#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/params.h"
#include "clap/extensions.h"
#include "clap/host_extension.h"
#include "clap/instance.h"
#include "clap/main_call.h"
#include "clap/report.h"
#include "native/shell/window_size.h"
#include "native/shell/zoom.h"
#include "native/x11/x11_shell.h"

namespace orvane::clap {

namespace {

constexpr std::string_view NO_HANDLE = "host window has no usable handle";
constexpr std::string_view NOT_OPENED = "could not open the editor window";

// The null test comes first because building a string_view from a null pointer is undefined; the
// comparison is then by content, not by pointer.
bool embedded_x11(const char* api, bool is_floating) {
  return api != nullptr && std::string_view(api) == abi::CLAP_WINDOW_API_X11 && !is_floating;
}

// One side of the window in physical pixels: base x zoom in f32, then the window's rule.
uint32_t physical(float base, float zoom, double scale) { return native::window_pixels(base * zoom, scale); }

// A zoom together with the physical size that belongs to it.
struct Snapped {
  float zoom;
  uint32_t width;
  uint32_t height;
};

// Divides the host's pixels by the scale to get logical units, lets zoom_for_size choose a zoom,
// then computes the size back from that zoom. The result is therefore the size get_size reports at
// that zoom, not necessarily the one passed in.
Snapped snap(MainThread& main, uint32_t width, uint32_t height) {
  const double scale = main.scale();
  const float zoom = native::zoom_for_size(main.base_size.w, main.base_size.h, width / scale, height / scale);
  return {zoom, physical(main.base_size.w, zoom, scale), physical(main.base_size.h, zoom, scale)};
}

// The host's timer, when it has one, drives the editor while it keeps time.
void register_timer(MainThread& main) {
  // A timer that is already registered is kept when set_parent runs again; registering another
  // would overwrite the id that close_gui needs to unregister the first.
  if (main.timer) return;
  const auto* timers = host_extension<abi::clap_host_timer_support>(main.host);
  if (timers == nullptr || timers->register_timer == nullptr) return;
  abi::clap_id id = abi::CLAP_INVALID_ID;
  // The period is in milliseconds. The id is stored only when the host accepts, so an engaged
  // main.timer means there is something to unregister.
  if (timers->register_timer(main.host, 16, &id)) main.timer = HostTimer{timers, id};
}

std::expected<void, std::string> open_window(Clap& clap, const abi::clap_window* parent) {
  MainThread& main = *clap.main();
  if (parent == nullptr || parent->api == nullptr || std::string_view(parent->api) != abi::CLAP_WINDOW_API_X11 ||
      parent->x11 == 0) {
    return std::unexpected(std::string(NO_HANDLE));
  }
  const shell::PluginUi& ui = clap.product().ui();
  const abi::clap_host* host = main.host;
  native::x11::X11Shell shell({.scale = main.scale(), .wake = [host] { host->request_callback(host); }});
  native::WindowOptions options{std::string(ui.name), main.base_size, main.zoom, false, true};
  auto window = native::open_embedded(shell, {abi::CLAP_WINDOW_API_X11, parent->x11}, options, main.editor,
                                      ui.raster());
  if (!window) {
    report_detail(clap.product().id(), fmt::format("could not open the editor: {}", window.error()));
    return std::unexpected(std::string(NOT_OPENED));
  }
  window->set_badge(fmt::format("v{} {}", ui.version, ORVANE_BUILD_STAMP));
  main.window.reset();
  main.window.emplace(std::move(*window));
  main.show_zoom();
  main.offer_host_menu();
  register_timer(main);
  return {};
}

bool is_api_supported(const abi::clap_plugin* plugin, const char* api, bool is_floating) noexcept {
  return on_main(plugin, "clap_plugin_gui.is_api_supported", Needs::Init, false,
                 [&](Clap&) { return embedded_x11(api, is_floating); });
}

bool get_preferred_api(const abi::clap_plugin* plugin, const char** api, bool* is_floating) noexcept {
  return on_main(plugin, "clap_plugin_gui.get_preferred_api", Needs::Init, false, [&](Clap&) {
    if (api == nullptr || is_floating == nullptr) return false;
    *api = abi::CLAP_WINDOW_API_X11;
    *is_floating = false;
    return true;
  });
}

bool create(const abi::clap_plugin* plugin, const char* api, bool is_floating) noexcept {
  return on_main(plugin, "clap_plugin_gui.create", Needs::Init, false, [&](Clap& clap) {
    if (!embedded_x11(api, is_floating)) return false;
    // The desktop's scale may have changed since the last window: each one reads it anew.
    clap.main()->forget_display_scale();
    return true;
  });
}

void destroy(const abi::clap_plugin* plugin) noexcept {
  on_main(plugin, "clap_plugin_gui.destroy", Needs::Init, [](Clap& clap) {
    MainThread& main = *clap.main();
    main.close_gui();
    main.request_flush_if_wanted();
  });
}

bool set_scale(const abi::clap_plugin* plugin, double scale) noexcept {
  return on_main(plugin, "clap_plugin_gui.set_scale", Needs::Init, false, [&](Clap& clap) {
    MainThread& main = *clap.main();
    // A scale at which some zoom step would need a window larger than the display can make
    // (or smaller than a pixel) is refused, so no size the host asks for later can pass it.
    if (!native::scale_fits(main.base_size, scale)) return false;
    main.host_scale = scale;
    // An open window takes it at once, so it stays the size get_size reports.
    if (main.window) (void)main.window->set_scale(scale);
    return true;
  });
}

bool get_size(const abi::clap_plugin* plugin, uint32_t* width, uint32_t* height) noexcept {
  return on_main(plugin, "clap_plugin_gui.get_size", Needs::Init, false, [&](Clap& clap) {
    if (width == nullptr || height == nullptr) return false;
    MainThread& main = *clap.main();
    *width = physical(main.base_size.w, main.zoom, main.scale());
    *height = physical(main.base_size.h, main.zoom, main.scale());
    return true;
  });
}

bool can_resize(const abi::clap_plugin* plugin) noexcept {
  return on_main(plugin, "clap_plugin_gui.can_resize", Needs::Init, false, [](Clap&) { return true; });
}

bool get_resize_hints(const abi::clap_plugin* plugin, abi::clap_gui_resize_hints* hints) noexcept {
  return on_main(plugin, "clap_plugin_gui.get_resize_hints", Needs::Init, false, [&](Clap& clap) {
    if (hints == nullptr) return false;
    const core::Size base = clap.main()->base_size;
    *hints = {true, true, true, static_cast<uint32_t>(std::lround(base.w)), static_cast<uint32_t>(std::lround(base.h))};
    return true;
  });
}

bool adjust_size(const abi::clap_plugin* plugin, uint32_t* width, uint32_t* height) noexcept {
  return on_main(plugin, "clap_plugin_gui.adjust_size", Needs::Init, false, [&](Clap& clap) {
    if (width == nullptr || height == nullptr) return false;
    const Snapped snapped = snap(*clap.main(), *width, *height);
    *width = snapped.width;
    *height = snapped.height;
    return true;
  });
}

bool set_size(const abi::clap_plugin* plugin, uint32_t width, uint32_t height) noexcept {
  return on_main(plugin, "clap_plugin_gui.set_size", Needs::Init, false, [&](Clap& clap) {
    MainThread& main = *clap.main();
    main.zoom = snap(main, width, height).zoom;
    main.restored_zoom.reset();  // the host's own choice wins over a refused restore
    if (main.window) main.window->set_zoom(main.zoom);
    main.show_zoom();
    return true;
  });
}

bool set_parent(const abi::clap_plugin* plugin, const abi::clap_window* window) noexcept {
  return on_main(plugin, "clap_plugin_gui.set_parent", Needs::Init, false,
                 [&](Clap& clap) { return reported(clap, open_window(clap, window)); });
}

bool set_transient(const abi::clap_plugin* plugin, const abi::clap_window*) noexcept {
  return on_main(plugin, "clap_plugin_gui.set_transient", Needs::Init, false, [](Clap&) { return true; });
}

void suggest_title(const abi::clap_plugin* plugin, const char*) noexcept {
  on_main(plugin, "clap_plugin_gui.suggest_title", Needs::Init, [](Clap&) {});
}

bool show(const abi::clap_plugin* plugin) noexcept {
  return on_main(plugin, "clap_plugin_gui.show", Needs::Init, false, [](Clap& clap) {
    if (clap.main()->window) clap.main()->window->show();
    return true;
  });
}

bool hide(const abi::clap_plugin* plugin) noexcept {
  return on_main(plugin, "clap_plugin_gui.hide", Needs::Init, false, [](Clap& clap) {
    if (clap.main()->window) clap.main()->window->hide();
    return true;
  });
}

// The entries are positional and must follow the field order of clap_plugin_gui. Swapping two with
// the same signature, such as show and hide, would still compile.
constexpr abi::clap_plugin_gui GUI_EXTENSION{
    &is_api_supported, &get_preferred_api, &create,  &destroy,       &set_scale,     &get_size, &can_resize,
    &get_resize_hints, &adjust_size,       &set_size, &set_parent,   &set_transient, &suggest_title, &show, &hide,
};

}  // namespace

const abi::clap_plugin_gui* gui_extension() noexcept { return &GUI_EXTENSION; }

double MainThread::scale() {
  if (host_scale) return *host_scale;
  if (window) {
    // A window without a shell falls through to the display's scale.
    if (auto* shell = window->shell()) return shell->scale_factor();
  }
  // The display is asked once and the answer kept for the life of the instance.
  if (!display_scale_) display_scale_ = native::x11::display_scale();
  return *display_scale_;
}

void MainThread::restore_zoom(float restored) {
  if (!window) {
    zoom = restored;
    return;
  }
  if (restored == zoom) {
    restored_zoom.reset();
    return;
  }
  const auto* gui = host_extension<abi::clap_host_gui>(host);
  const double s = scale();
  if (gui != nullptr && gui->request_resize != nullptr &&
      gui->request_resize(host, physical(base_size.w, restored, s), physical(base_size.h, restored, s))) {
    zoom = restored;
    restored_zoom.reset();
    window->set_zoom(zoom);
    show_zoom();
    return;
  }
  // The host keeps its window as it is; the project's zoom waits for the next window.
  restored_zoom = restored;
}

void MainThread::take_editor_zoom() {
  std::optional<float> asked;
  if (auto borrowed = editor.try_borrow_mut()) asked = (*borrowed)->take_zoom_request();
  if (!asked || !window || *asked == zoom) return;
  const auto* gui = host_extension<abi::clap_host_gui>(host);
  const double s = scale();
  if (gui == nullptr || gui->request_resize == nullptr ||
      !gui->request_resize(host, physical(base_size.w, *asked, s), physical(base_size.h, *asked, s))) {
    return;
  }
  zoom = *asked;
  restored_zoom.reset();
  window->set_zoom(zoom);
  show_zoom();
}

void MainThread::show_zoom() {
  if (auto borrowed = editor.try_borrow_mut()) {
    (*borrowed)->offer_zoom(std::vector<float>(native::ZOOM_STEPS.begin(), native::ZOOM_STEPS.end()), zoom);
  }
}

void MainThread::close_gui() noexcept {
  if (const auto registered = std::exchange(timer, std::nullopt)) {
    if (registered->table->unregister_timer != nullptr) registered->table->unregister_timer(host, registered->id);
  }
  window.reset();
  forget_display_scale();
  if (const auto restored = std::exchange(restored_zoom, std::nullopt)) zoom = *restored;
}

}  // namespace orvane::clap
