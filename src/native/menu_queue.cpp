/*
 * A per-thread queue of flags; taking it leaves it empty, so each request is delivered once.
 */
#include "native/menu_queue.h"

#include <utility>

namespace orvane::native {

namespace {
thread_local std::vector<bool> QUEUE;
}  // namespace

void post_menu_request(bool redo) { QUEUE.push_back(redo); }

std::vector<bool> take_menu_requests() { return std::exchange(QUEUE, {}); }

}  // namespace orvane::native
