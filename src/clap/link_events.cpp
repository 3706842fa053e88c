#include "clap/link_events.h"

namespace orvane::clap {

void push_param_value(const abi::clap_output_events* out, uint32_t id, float value) noexcept {
  if (out == nullptr || out->try_push == nullptr) return;
  const abi::clap_event_param_value event{
      .header = {.size = sizeof(abi::clap_event_param_value), .time = 0, .space_id = abi::CLAP_CORE_EVENT_SPACE_ID,
                 .type = abi::CLAP_EVENT_PARAM_VALUE, .flags = 0},
      .param_id = id,
      .cookie = nullptr,
      .note_id = -1,
      .port_index = -1,
      .channel = -1,
      .key = -1,
      .value = static_cast<double>(value),
  };
  out->try_push(out, &event.header);
}

void push_param_gesture(const abi::clap_output_events* out, uint32_t id, bool begin) noexcept {
  if (out == nullptr || out->try_push == nullptr) return;
  const abi::clap_event_param_gesture event{
      .header = {.size = sizeof(abi::clap_event_param_gesture), .time = 0, .space_id = abi::CLAP_CORE_EVENT_SPACE_ID,
                 .type = begin ? abi::CLAP_EVENT_PARAM_GESTURE_BEGIN : abi::CLAP_EVENT_PARAM_GESTURE_END, .flags = 0},
      .param_id = id,
  };
  out->try_push(out, &event.header);
}

}  // namespace orvane::clap
