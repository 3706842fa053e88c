// The LV2 editor module's only exported symbol.

#include "lv2/module_entry.h"
#include "ostrel/plugin.h"

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) noexcept {
  return index == 0 ? orvane::lv2::ModuleEntry<&ostrel::product>::ui() : nullptr;
}
