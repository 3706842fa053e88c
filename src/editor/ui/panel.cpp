#include "editor/ui/panel.h"

namespace orvane::editor {
namespace {

bool ends_panel(const Reply& reply) {
  return std::holds_alternative<Reply::Close>(reply.value) || std::holds_alternative<Reply::Push>(reply.value) ||
         std::holds_alternative<Reply::Replace>(reply.value);
}

}  // namespace

Reply Reply::combine(Reply first, Reply second) {
  // Step 1: a close, push or replace is never lost.
  if (ends_panel(first)) return first;
  // Step 2.
  if (std::holds_alternative<Ignore>(first.value) || ends_panel(second)) return second;
  // Step 3.
  if (std::holds_alternative<Ignore>(second.value)) return first;
  // Step 4: both damage.
  auto* a = first.as<Damage>();
  auto* b = second.as<Damage>();
  if (a != nullptr && b != nullptr) {
    a->rects.insert(a->rects.end(), b->rects.begin(), b->rects.end());
    return first;
  }
  // Step 5.
  return Redraw{};
}

}  // namespace orvane::editor
