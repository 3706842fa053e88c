#include "clap/link.h"

#include <utility>

namespace orvane::clap {

using bridge::MessageKind;

// gesture_open_ is sized from end_, not from the moved-from argument, so end_ must stay declared
// before it in the class.
Link::Link(bridge::EngineEnd engine_end) : end_(std::move(engine_end)), gesture_open_(end_.len(), 0) {}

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

// Stops just after the first Stop, leaving later messages for the caller's next pop; without one
// it empties the queue.
void Link::discard_messages() noexcept {
  while (const auto message = end_.pop()) {
    if (message->kind == MessageKind::Stop) return;
  }
}

void Link::handle_value(std::span<const model::ParamSpec> table, const abi::clap_output_events* out,
                        bridge::Engine* engine, uint32_t index, float value) noexcept {
  end_.set_local(index, value);
  if (engine != nullptr) engine->set_param(index, value);
  push_param_value(out, table[index].id, value);
}

void Link::ui_to_host(std::span<const model::ParamSpec> table, const abi::clap_output_events* out,
                      bridge::Engine* engine) noexcept {
  const size_t n = end_.len();
  bool discarded = false;

  // Step 1: a loaded set replaces everything queued before it; the host caused it, so no
  // events are written for it. Edits made after the load stay queued for step 3.
  if (end_.take_load_all()) {
    discarded = true;
    end_.discard_before_load();
    for (uint32_t i = 0; i < n; ++i) {
      const float v = end_.ui_value(i);
      end_.set_local(i, v);
      if (engine != nullptr) engine->set_param(i, v);
    }
  }

  // Step 2: after a lost message every value is sent again from the editor's words.
  if (end_.take_resync()) {
    discarded = true;
    discard_messages();
    for (uint32_t i = 0; i < n; ++i) handle_value(table, out, engine, i, end_.ui_value(i));
  }

  // Step 3: the queued edits, in order, up to a Stop.
  while (const auto message = end_.pop()) {
    const uint32_t index = message->index;
    switch (message->kind) {
      case MessageKind::Value:
        if (index < n) handle_value(table, out, engine, index, message->plain_value());
        break;
      case MessageKind::Begin:
        if (index < n && gesture_open_[index] == 0) {
          gesture_open_[index] = 1;
          push_param_gesture(out, table[index].id, true);
        }
        break;
      case MessageKind::End:
        if (index < n && gesture_open_[index] == 1) {
          gesture_open_[index] = 0;
          push_param_gesture(out, table[index].id, false);
        }
        break;
      case MessageKind::Page:
      case MessageKind::PresetMarker:
      case MessageKind::Stop:
        break;
    }
    if (message->kind == MessageKind::Stop) break;
  }

  // Step 4: discarded messages may have held gesture ends; leave nothing open at the host.
  if (discarded) {
    for (uint32_t i = 0; i < n; ++i) {
      if (gesture_open_[i] != 0) {
        gesture_open_[i] = 0;
        push_param_gesture(out, table[i].id, false);
      }
    }
  }
}

}  // namespace orvane::clap
