// The module's only exported symbol.

#include "clap/module_entry.h"
#include "gallery/plugin.h"

extern "C" __attribute__((visibility("default"))) const orvane::clap::abi::clap_plugin_entry clap_entry =
    orvane::clap::ModuleEntry<&gallery::product>::TABLE;
