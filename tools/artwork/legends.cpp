/*
 * Turns a table of control names, places and words into measured lettering, and later draws it.
 * place_legends finds each control's rectangle, measures the words, works out anchor and baseline,
 * and stops the run if the result reaches into a control. draw_placed then uses those stored
 * positions unchanged, so what was checked is what gets printed.
 */
#include "artwork/legends.h"

#include "artwork/controls.h"

namespace ostrel::art {
namespace {

enum class Place { Caption, Above, Beside, Below };

struct Legend {
  std::string_view control;
  Place place;
  std::string_view text;
};

// Switch positions read as the parameters' value labels do, lever up for the second.
constexpr Legend LEGENDS[] = {
    {"gain", Place::Caption, "GAIN"},
    {"auto_gain", Place::Caption, "AUTO"},
    {"detect", Place::Caption, "DETECT"},
    {"detect", Place::Above, "RANGE"},
    {"detect", Place::Below, "PEAK"},
    {"decay", Place::Caption, "DECAY"},
    {"gamma", Place::Caption, "GAMMA"},
    {"bit_depth", Place::Caption, "BIT DEPTH"},
    {"smoothing", Place::Caption, "SMOOTHING"},
    {"display", Place::Caption, "1 CYCLE"},
    {"crush_mode", Place::Caption, "CRUSH"},
    {"crush_mode", Place::Above, "SYM"},
    {"crush_mode", Place::Below, "ASYM"},
    {"stereo", Place::Caption, "STEREO"},
    {"stereo", Place::Above, "LINK"},
    {"stereo", Place::Beside, "SEP"},
    {"stereo", Place::Below, "MONO"},
    {"mix", Place::Caption, "MIX"},
};

// Captions share one row along the top, above the highest scale figures.
constexpr double CAPTION_BASELINE = 32.0;
const TextStyle CAPTION{10.0, 1.5, palette::INK};
const TextStyle POSITION{7.4, 0.9, palette::INK_DIM};
// Space between a switch's rectangle and the capitals of its position names.
constexpr double POSITION_CLEARANCE = 2.5;

}  // namespace

std::vector<PlacedText> place_legends(cairo_t* cr, const Lettering& lettering) {
  std::vector<PlacedText> placed;
  for (const Legend& legend : LEGENDS) {
    const Box rect = control_box(legend.control);
    // The style is kept by address, which stays valid after the return because both styles are
    // file-level constants.
    const TextStyle* style = legend.place == Place::Caption ? &CAPTION : &POSITION;
    const double w = lettering.width(cr, legend.text, *style);
    const double h = lettering.cap_height(*style);
    // The baseline of 0 is only a placeholder; each case below sets the real one.
    PlacedText t{legend.control, legend.text, style, rect.centre().x, 0.0, Align::Centre, {}};
    switch (legend.place) {
      case Place::Caption: t.baseline = CAPTION_BASELINE; break;
      case Place::Above: t.baseline = rect.y - POSITION_CLEARANCE; break;
      // A baseline is the foot of the capitals, so their height is added as well: for a bottom
      // edge at 100 and capitals 5 high it is 107.5, leaving their tops at 102.5.
      case Place::Below: t.baseline = rect.bottom() + POSITION_CLEARANCE + h; break;
      case Place::Beside:
        t.x = rect.right() + POSITION_CLEARANCE;
        // Half the capital height below the middle centres the capitals on the switch.
        t.baseline = rect.centre().y + h / 2;
        t.align = Align::Left;
        break;
    }
    const double left = t.align == Align::Left ? t.x : t.x - w / 2;
    t.box = {left, t.baseline - h, w, h};
    // The check covers the legend's own control too, which the clearance keeps it out of.
    require_clear_of_controls(t.box, t.text);
    placed.push_back(t);
  }
  return placed;
}

void draw_placed(const Canvas& canvas, const Lettering& lettering, const std::vector<PlacedText>& texts) {
  for (const PlacedText& t : texts) lettering.draw(canvas, t.text, *t.style, t.x, t.baseline, t.align);
}

}  // namespace ostrel::art
