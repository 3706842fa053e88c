/*
 * Answers the artwork's questions about control rectangles and knob angles from the product's own
 * tables, and ends the run through fatal when a name is unknown or lettering would reach under a
 * control. Lookups scan in table order for an exact name. control_box and knob_angle have no
 * return after fatal, so they depend on it not coming back.
 */
#include "artwork/controls.h"

#include <array>
#include <cstddef>
#include <string>

#include "base/fatal.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"

namespace ostrel::art {
namespace {

struct Placed {
  std::string_view name;
  Box box;
};

// The control rectangles, read from the table while compiling: the table also points at
// the skins, which live with the artwork this program is drawing.
constexpr auto PLACED = [] {
  std::array<Placed, ostrel::faceplate::CONTROLS.size()> placed{};
  for (size_t i = 0; i < placed.size(); ++i) {
    const auto& c = ostrel::faceplate::CONTROLS[i];
    placed[i] = {c.name, {c.rect.x, c.rect.y, c.rect.w, c.rect.h}};
  }
  return placed;
}();

}  // namespace

Box control_box(std::string_view name) {
  for (const auto& c : PLACED) {
    if (c.name == name) return c.box;
  }
  orvane::base::fatal("ostrel-artwork: the faceplate has no control \"" + std::string(name) +
                      "\"; rename it in the artwork's tables too");
}

void require_clear_of_controls(const Box& printed, std::string_view text) {
  for (const auto& c : PLACED) {
    // Boxes that merely touch along an edge pass, because overlaps compares strictly.
    if (printed.overlaps(c.box)) {
      orvane::base::fatal("ostrel-artwork: \"" + std::string(text) + "\" would be printed under the control \"" +
                          std::string(c.name) + "\"; move it in the artwork's layout");
    }
  }
}

double knob_angle(std::string_view param, float value) {
  for (const auto& p : ostrel::PARAMS) {
    // A normalized 0 gives -135 degrees, 0.5 gives 0 and 1 gives 135.
    if (p.name == param) return -135.0 + 270.0 * p.normalize(value);
  }
  orvane::base::fatal("ostrel-artwork: the product has no parameter \"" + std::string(param) +
                      "\"; rename it in the artwork's scales too");
}

}  // namespace ostrel::art
