/*
 * An empty draw, so whatever lies beneath the control stays visible.
 */
#include "core/widgets/blank.h"

namespace orvane::core {

void Blank::draw(const Pixels&, const Rect&, const Transform&, const ControlState&) {}

}  // namespace orvane::core
