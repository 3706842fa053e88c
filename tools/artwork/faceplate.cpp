#include "artwork/faceplate.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "artwork/controls.h"
#include "artwork/display_window.h"
#include "artwork/legends.h"
#include "artwork/panel.h"
#include "artwork/scale.h"
#include "artwork/title.h"

namespace ostrel::art {
namespace {

// The panel's sections after the maker's block, left to right, by the controls they hold.
constexpr std::string_view LEVEL[] = {"gain", "auto_gain", "detect", "decay"};
constexpr std::string_view SHAPE[] = {"gamma", "bit_depth", "smoothing"};
constexpr std::string_view SCOPE[] = {"display"};
constexpr std::string_view MODES[] = {"crush_mode", "stereo"};
constexpr std::string_view OUTPUT[] = {"mix"};
constexpr std::array<std::span<const std::string_view>, 5> SECTIONS{LEVEL, SHAPE, SCOPE, MODES, OUTPUT};

// The maker's block ends this far before the first section, as far as the rule between
// the next two sections stands from each.
constexpr double TITLE_GUTTER = 23.0;
constexpr double RULE_TOP = 14.0;
constexpr double RULE_BOTTOM = 136.0;
constexpr double SCREW_INSET = 11.5;
constexpr double SCREW_TURNS[] = {18.0, 63.0, -27.0, 41.0};

// Left and right ends of what a section shows: its controls, the display's bezel and the
// lettering that belongs to them.
std::pair<double, double> section_span(std::span<const std::string_view> names, const std::vector<PlacedText>& texts) {
  double left = FACEPLATE_WIDTH;
  double right = 0.0;
  for (std::string_view name : names) {
    Box b = control_box(name);
    if (name == "display") b = b.grown(DISPLAY_BEZEL_REACH);
    left = std::min(left, b.x);
    right = std::max(right, b.right());
    for (const PlacedText& t : texts) {
      if (t.control != name) continue;
      left = std::min(left, t.box.x);
      right = std::max(right, t.box.right());
    }
  }
  return {left, right};
}

// Each rule stands midway between the sections it divides.
std::vector<double> rule_positions(const std::vector<PlacedText>& texts) {
  std::vector<double> rules;
  double previous_right = 0.0;
  for (size_t i = 0; i < SECTIONS.size(); ++i) {
    const auto [left, right] = section_span(SECTIONS[i], texts);
    rules.push_back(i == 0 ? left - TITLE_GUTTER : (previous_right + left) / 2);
    previous_right = right;
  }
  return rules;
}

}  // namespace

void draw_faceplate(const Canvas& canvas, const Lettering& lettering) {
  const std::vector<PlacedText> legends = place_legends(canvas.cr(), lettering);
  const std::vector<double> rules = rule_positions(legends);

  // Step 1: the metal, its divisions and its screws.
  draw_panel_ground(canvas);
  for (double x : rules) draw_rule(canvas, x, RULE_TOP, RULE_BOTTOM);
  const Point screws[] = {{SCREW_INSET, SCREW_INSET},
                          {FACEPLATE_WIDTH - SCREW_INSET, SCREW_INSET},
                          {SCREW_INSET, FACEPLATE_HEIGHT - SCREW_INSET},
                          {FACEPLATE_WIDTH - SCREW_INSET, FACEPLATE_HEIGHT - SCREW_INSET}};
  for (size_t i = 0; i < std::size(screws); ++i) draw_screw(canvas, screws[i], SCREW_TURNS[i]);

  // Step 2: the printing.
  draw_title(canvas, lettering, rules.front() - TITLE_GUTTER / 2);
  draw_placed(canvas, lettering, legends);
  draw_knob_scales(canvas, lettering);

  // Step 3: the window the editor draws its curve in.
  draw_display_window(canvas, control_box("display"));
}

}  // namespace ostrel::art
