// The module's only exported symbol. The entry holder is built on first use, so loading
// the module runs no code of ours.

#include "clap/abi/entry.h"
#include "clap/entry.h"
#include "gallery/plugin.h"

namespace {

namespace abi = orvane::clap::abi;

orvane::clap::Entry& holder() {
  static orvane::clap::Entry entry(gallery::product());
  return entry;
}

bool entry_init(const char* plugin_path) noexcept {
  (void)plugin_path;  // everything the plug-in needs is compiled in
  return holder().init();
}
void entry_deinit() noexcept { holder().deinit(); }
const void* entry_get_factory(const char* factory_id) noexcept { return holder().get_factory(factory_id); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const abi::clap_plugin_entry clap_entry{
    abi::CLAP_VERSION, &entry_init, &entry_deinit, &entry_get_factory};
