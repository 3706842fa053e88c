/*
 * Binds each picture's names, size and frame count to the function that draws it, so a caller can
 * render the whole set in one loop. Single pictures ignore the frame number; the knob body passes
 * it on.
 */
#include "artwork/catalogue.h"

#include "artwork/button.h"
#include "artwork/controls.h"
#include "artwork/faceplate.h"
#include "artwork/knob.h"
#include "artwork/lever_switch.h"

namespace ostrel::art {

std::vector<Artwork> catalogue(const Lettering& lettering) {
  // Shared extents keep a control's pictures the same size, so one can replace another in place.
  const Extent knob{KNOB_SIDE, KNOB_SIDE};
  const Extent button{BUTTON_SIDE, BUTTON_SIDE};
  const Extent lever{SWITCH_SIDE, SWITCH_SIDE};
  // Captures `at` by value, because the parameter is gone by the time the picture is drawn.
  auto lever_at = [](Throw at) { return [at](const Canvas& c, int) { draw_lever_switch(c, at); }; };
  return {
      {"faceplate", "FACEPLATE", {FACEPLATE_WIDTH, FACEPLATE_HEIGHT}, 1,
       [&lettering](const Canvas& c, int) { draw_faceplate(c, lettering); }},
      {"knob_pointer", "KNOB_POINTER", knob, 1, [](const Canvas& c, int) { draw_knob_pointer(c); }},
      {"knob_body", "KNOB_BODY", knob, KNOB_FRAMES, [](const Canvas& c, int frame) { draw_knob_body(c, frame); }},
      {"button_off", "BUTTON_OFF", button, 1, [](const Canvas& c, int) { draw_button(c, false); }},
      {"button_on", "BUTTON_ON", button, 1, [](const Canvas& c, int) { draw_button(c, true); }},
      {"switch_down", "SWITCH_DOWN", lever, 1, lever_at(Throw::Down)},
      {"switch_centre", "SWITCH_CENTRE", lever, 1, lever_at(Throw::Centre)},
      {"switch_up", "SWITCH_UP", lever, 1, lever_at(Throw::Up)},
  };
}

}  // namespace ostrel::art
