#include "editor/ui/theme.h"

namespace orvane::editor {
namespace {

// One per thread: every editor thread draws with its own colours.
thread_local Theme CURRENT;

}  // namespace

const Theme& current_theme() { return CURRENT; }

ThemeScope::ThemeScope(const Theme& theme) : previous_(CURRENT) { CURRENT = theme; }

ThemeScope::~ThemeScope() { CURRENT = previous_; }

}  // namespace orvane::editor
