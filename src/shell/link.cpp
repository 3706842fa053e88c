#include "shell/link.h"

#include <utility>

namespace orvane::shell {

using bridge::MessageKind;

Link::Link(bridge::EngineEnd engine_end) : end_(std::move(engine_end)), gesture_open_(end_.len(), 0) {}

void Link::discard_messages() noexcept {
  while (const auto message = end_.pop()) {
    if (message->kind == MessageKind::Stop) return;
  }
}

void Link::handle_value(LinkOutput& out, bridge::Engine* engine, uint32_t index, float value) noexcept {
  end_.set_local(index, value);
  if (engine != nullptr) engine->set_param(index, value);
  out.value(index, value);
}

void Link::ui_to_host(LinkOutput& out, bridge::Engine* engine) noexcept {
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
    for (uint32_t i = 0; i < n; ++i) handle_value(out, engine, i, end_.ui_value(i));
  }

  // Step 3: the queued edits, in order, up to a Stop.
  while (const auto message = end_.pop()) {
    const uint32_t index = message->index;
    switch (message->kind) {
      case MessageKind::Value:
        if (index < n) handle_value(out, engine, index, message->plain_value());
        break;
      case MessageKind::Begin:
        if (index < n && gesture_open_[index] == 0) {
          gesture_open_[index] = 1;
          out.gesture(index, true);
        }
        break;
      case MessageKind::End:
        if (index < n && gesture_open_[index] == 1) {
          gesture_open_[index] = 0;
          out.gesture(index, false);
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
        out.gesture(i, false);
      }
    }
  }
}

}  // namespace orvane::shell
