#pragma once
// The parameter events a plug-in sends the host (values and gestures, from process or
// flush) reduced to what the gui command prints: a fixed-size record the audio thread can
// pass through a ring, and the one stdout line each becomes on the main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "clap/abi/events.h"
#include "host/events.h"

namespace orvane::host {

/// One value change or gesture edge of one parameter.
struct ParamEvent {
  enum class Kind : uint8_t { Value, GestureBegin, GestureEnd };
  Kind kind;
  uint32_t id;
  /// The new value (plain units); unused for gestures.
  double value;
};

/// Calls `take(ParamEvent)` for each parameter event in `list`, in order; other events are
/// skipped. Neither allocates nor locks, so the audio thread may call it.
template <class Take>
void each_param_event(const EventList& list, Take&& take) noexcept {
  namespace abi = clap::abi;
  for (uint32_t i = 0; i < list.size(); ++i) {
    const abi::clap_event_header* e = list.get(i);
    if (e->space_id != abi::CLAP_CORE_EVENT_SPACE_ID) continue;
    if (e->type == abi::CLAP_EVENT_PARAM_VALUE && e->size >= sizeof(abi::clap_event_param_value)) {
      const auto* v = reinterpret_cast<const abi::clap_event_param_value*>(e);
      take(ParamEvent{ParamEvent::Kind::Value, v->param_id, v->value});
    } else if ((e->type == abi::CLAP_EVENT_PARAM_GESTURE_BEGIN || e->type == abi::CLAP_EVENT_PARAM_GESTURE_END) &&
               e->size >= sizeof(abi::clap_event_param_gesture)) {
      const auto* g = reinterpret_cast<const abi::clap_event_param_gesture*>(e);
      const auto kind = e->type == abi::CLAP_EVENT_PARAM_GESTURE_BEGIN ? ParamEvent::Kind::GestureBegin
                                                                      : ParamEvent::Kind::GestureEnd;
      take(ParamEvent{kind, g->param_id, 0.0});
    }
  }
}

/// The stdout line of `event` for the parameter called `name`, without the newline:
/// "value ID NAME VALUE", "gesture-begin ID NAME" or "gesture-end ID NAME". The name may
/// hold spaces; the id is the second word and a value the last.
std::string param_event_line(const ParamEvent& event, std::string_view name);

}  // namespace orvane::host
