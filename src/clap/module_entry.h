#pragma once
// The `clap_entry` table of a module that holds one product. Each module's entry file is
// then a single definition; the holder is built on first use, so loading the module runs
// no code of ours.

#include "clap/abi/entry.h"
#include "clap/entry.h"

namespace orvane::clap {

/// Entry functions over the product that `product()` returns.
template <auto product>
struct ModuleEntry {
  static Entry& holder() {
    static Entry entry(product());
    return entry;
  }
  // Everything the plug-in needs is compiled in, so the module's path is not needed.
  static bool init(const char*) noexcept { return holder().init(); }
  static void deinit() noexcept { holder().deinit(); }
  static const void* get_factory(const char* factory_id) noexcept { return holder().get_factory(factory_id); }

  static constexpr abi::clap_plugin_entry TABLE{abi::CLAP_VERSION, &init, &deinit, &get_factory};
};

}  // namespace orvane::clap
