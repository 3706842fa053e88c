#pragma once
// The one clock the window and its shells stamp time with, so a shell's timer and the
// window's ticks agree on what "now" is.

namespace orvane::native {

/// Milliseconds since the first call in this process.
double clock_ms();

}  // namespace orvane::native
