#include "host/param_event.h"

#include <fmt/format.h>

namespace orvane::host {

std::string param_event_line(const ParamEvent& event, std::string_view name) {
  switch (event.kind) {
    case ParamEvent::Kind::Value:
      // The shortest text that reads back as the same double.
      return fmt::format("value {} {} {}", event.id, name, event.value);
    case ParamEvent::Kind::GestureBegin:
      return fmt::format("gesture-begin {} {}", event.id, name);
    case ParamEvent::Kind::GestureEnd:
      return fmt::format("gesture-end {} {}", event.id, name);
  }
  return {};
}

}  // namespace orvane::host
