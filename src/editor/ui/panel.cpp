#include "editor/ui/panel.h"

namespace orvane::editor {

Reply Reply::combine(Reply first, Reply second) {
  // A close, push or replace is never lost.
  if (first.ends_panel()) return first;
  if (std::holds_alternative<Ignore>(first.value) || second.ends_panel()) return second;
  if (std::holds_alternative<Ignore>(second.value)) return first;
  // Both damage.
  auto* a = first.as<Damage>();
  auto* b = second.as<Damage>();
  if (a != nullptr && b != nullptr) {
    a->rects.insert(a->rects.end(), b->rects.begin(), b->rects.end());
    return first;
  }
  return Redraw{};
}

}  // namespace orvane::editor
