// The LV2 editor module's only exported symbol.

#include <lv2/ui/ui.h>

#include "lv2/ui.h"
#include "ostrel/plugin.h"

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) noexcept {
  return index == 0 ? orvane::lv2::ui_descriptor(ostrel::product()) : nullptr;
}
