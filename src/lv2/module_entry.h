#pragma once
// The LV2 descriptors of a module that holds one product: the plug-in's and the editor's.
// Each entry file is then a single call; the tables are built on first use.

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <string>

#include "lv2/ports.h"
#include "shell/plugin_definition.h"

namespace orvane::lv2 {

/// The plug-in table's entries other than instantiate, which needs the product.
struct PluginCalls {
  static LV2_Handle instantiate(const shell::OrvanePlugin& product, double sample_rate,
                                const LV2_Feature* const* features) noexcept;
  static void connect_port(LV2_Handle handle, uint32_t port, void* data) noexcept;
  static void activate(LV2_Handle handle) noexcept;
  static void run(LV2_Handle handle, uint32_t frames) noexcept;
  static void deactivate(LV2_Handle handle) noexcept;
  static void cleanup(LV2_Handle handle) noexcept;
  static const void* extension_data(const char* uri) noexcept;
};

/// The editor table's entries other than instantiate, which needs the product.
struct UiCalls {
  static LV2UI_Handle instantiate(const shell::OrvanePlugin& product, LV2UI_Write_Function write,
                                  LV2UI_Controller controller, LV2UI_Widget* widget,
                                  const LV2_Feature* const* features) noexcept;
  static void cleanup(LV2UI_Handle handle) noexcept;
  static void port_event(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
                         const void* buffer) noexcept;
  static const void* extension_data(const char* uri) noexcept;
};

/// The descriptors over the product that `product()` returns.
template <auto product>
struct ModuleEntry {
  static LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                                const LV2_Feature* const* features) noexcept {
    return PluginCalls::instantiate(product(), rate, features);
  }
  static LV2UI_Handle instantiate_ui(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                                     LV2UI_Controller controller, LV2UI_Widget* widget,
                                     const LV2_Feature* const* features) noexcept {
    return UiCalls::instantiate(product(), write, controller, widget, features);
  }

  static const LV2_Descriptor* plugin() noexcept {
    static const std::string uri = plugin_uri(product().id());
    static const LV2_Descriptor descriptor{uri.c_str(),           &instantiate,         &PluginCalls::connect_port,
                                           &PluginCalls::activate, &PluginCalls::run,    &PluginCalls::deactivate,
                                           &PluginCalls::cleanup,  &PluginCalls::extension_data};
    return &descriptor;
  }
  static const LV2UI_Descriptor* ui() noexcept {
    static const std::string uri = ui_uri(product().id());
    static const LV2UI_Descriptor descriptor{uri.c_str(), &instantiate_ui, &UiCalls::cleanup, &UiCalls::port_event,
                                             &UiCalls::extension_data};
    return &descriptor;
  }
};

}  // namespace orvane::lv2
