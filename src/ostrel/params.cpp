/*
 * Gamma's read-out conversions; a typed 0 becomes -6, not minus infinity.
 */
#include "ostrel/params.h"

#include <cmath>

namespace ostrel {

float gamma_from_knob(float x) { return std::pow(10.0f, x); }

float gamma_to_knob(float y) { return std::log10(std::fmax(y, 0.000001f)); }

}  // namespace ostrel
