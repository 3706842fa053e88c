#pragma once
// Runs the editor's ticks for a drop in progress, as the view's tick does, until the drop
// is done: its files are read on a thread of their own, so a tick may find nothing ready.

#include <chrono>
#include <thread>

#include "editor/editor_state.h"

namespace orvane::test_support {

/// Ticks `state`'s drop until it is done; false when it is still running after `wait`.
/// Every tick's count goes to `ticks` when given.
inline bool finish_drop(editor::EditorState& state, std::chrono::milliseconds wait = std::chrono::seconds(10),
                        size_t* ticks = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (state.dropping()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    state.advance_drop();
    if (ticks != nullptr) ++*ticks;
    if (state.dropping()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace orvane::test_support
