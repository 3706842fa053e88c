#pragma once
// Undo and redo requests from a host's menu, queued on the main thread and applied by the
// editor window's timer when the editor is free. Nothing in Ostrel posts yet; this is where
// a host-menu integration plugs in.

#include <vector>

namespace orvane::native {

/// Queues an undo (false) or redo (true) for this thread's editor windows.
void post_menu_request(bool redo);
/// Takes this thread's queued requests, oldest first.
std::vector<bool> take_menu_requests();

}  // namespace orvane::native
