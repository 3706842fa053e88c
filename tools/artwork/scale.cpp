#include "artwork/scale.h"

#include <cmath>
#include <span>
#include <string_view>

#include "artwork/controls.h"

namespace ostrel::art {
namespace {

/// One tick: a value in the parameter's plain units; a label makes it a major tick.
struct Mark {
  float value;
  std::string_view label = {};
};

/// The scale printed around one knob.
struct KnobScale {
  std::string_view control;
  std::string_view param;
  std::span<const Mark> marks;
};

// Gamma stores the exponent's base-10 logarithm; its scale reads in exponents.
constexpr float LOG_0_2 = -0.69897f, LOG_0_3 = -0.52288f, LOG_0_5 = -0.30103f;
constexpr float LOG_2 = 0.30103f, LOG_3 = 0.47712f, LOG_5 = 0.69897f;

constexpr Mark GAIN[] = {{0, "0"}, {2}, {4}, {6}, {8}, {10, "10"}, {12}, {14}, {16}, {18}, {20, "20 dB"}};
constexpr Mark DECAY[] = {{1, "1 ms"}, {2}, {5}, {10}, {20}, {50}, {70, "70"}, {100},
                          {200}, {500}, {1000}, {2000}, {5000, "5 s"}};
constexpr Mark GAMMA[] = {{-1, "0.1"}, {LOG_0_2}, {LOG_0_3}, {LOG_0_5}, {0, "1"},
                          {LOG_2}, {LOG_3}, {LOG_5}, {1, "10"}};
// Every bit up to 8; above it the whole bits crowd together, so only the even ones.
constexpr Mark BIT_DEPTH[] = {{1, "1"}, {2, "2"}, {3}, {4, "4"}, {5}, {6}, {7}, {8, "8"}, {10}, {12}, {14}, {16, "16"}};
constexpr Mark SMOOTHING[] = {{0, "0"}, {5}, {10}, {20, "20"}, {30}, {40}, {50},
                              {60}, {70}, {80}, {90}, {100, "100 %"}};
constexpr Mark MIX[] = {{0, "DRY"}, {10}, {20}, {30}, {40}, {50}, {60}, {70}, {80}, {90}, {100, "WET"}};

constexpr KnobScale SCALES[] = {
    {"gain", "Gain", GAIN},
    {"decay", "Decay", DECAY},
    {"gamma", "Gamma", GAMMA},
    {"bit_depth", "Bit Depth", BIT_DEPTH},
    {"smoothing", "Smoothing", SMOOTHING},
    {"mix", "Mix", MIX},
};

// Radii of the tick ring around the knob's centre; the knob's own shadow ends inside it.
constexpr double MAJOR_INNER = 27.2;
constexpr double MINOR_INNER = 28.4;
constexpr double MINOR_OUTER = 30.6;
constexpr double MAJOR_OUTER = 31.6;
// Space left between a figure and the control's rectangle.
constexpr double FIGURE_CLEARANCE = 2.0;

const TextStyle FIGURES{7.6, 0.35, palette::INK_DIM};

// Where a figure goes: from the end of its tick straight out of the rectangle, so it never
// sits under the sprite. Ticks near the top or the bottom send it up or down, those near
// the sides sideways; the choice hangs on the angle alone, so the two ends of every scale
// match whatever their figures' widths.
Point figure_centre(const Box& rect, double degrees, Point tick_end, double w, double h) {
  const Point c = rect.centre();
  if (std::fabs(std::cos(radians(degrees))) >= 0.5) {
    const double y = tick_end.y < c.y ? rect.y - FIGURE_CLEARANCE - h / 2 : rect.bottom() + FIGURE_CLEARANCE + h / 2;
    return {tick_end.x, y};
  }
  const double x = tick_end.x < c.x ? rect.x - FIGURE_CLEARANCE - w / 2 : rect.right() + FIGURE_CLEARANCE + w / 2;
  return {x, tick_end.y};
}

void draw_tick(const Canvas& canvas, Point centre, double degrees, bool major) {
  cairo_t* cr = canvas.cr();
  const Point a = polar(centre, major ? MAJOR_INNER : MINOR_INNER, degrees);
  const Point b = polar(centre, major ? MAJOR_OUTER : MINOR_OUTER, degrees);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_set_line_width(cr, major ? 1.3 : 0.9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  set_source(cr, major ? palette::INK : palette::INK_DIM);
  cairo_stroke(cr);
}

}  // namespace

void draw_knob_scales(const Canvas& canvas, const Lettering& lettering) {
  for (const KnobScale& scale : SCALES) {
    const Box rect = control_box(scale.control);
    const Point centre = rect.centre();
    for (const Mark& mark : scale.marks) {
      const double degrees = knob_angle(scale.param, mark.value);
      const bool major = !mark.label.empty();
      draw_tick(canvas, centre, degrees, major);
      if (!major) continue;
      const double w = lettering.width(canvas.cr(), mark.label, FIGURES);
      const double h = lettering.cap_height(FIGURES);
      const Point at = figure_centre(rect, degrees, polar(centre, MAJOR_OUTER, degrees), w, h);
      require_clear_of_controls({at.x - w / 2, at.y - h / 2, w, h}, mark.label);
      lettering.draw_centred(canvas, mark.label, FIGURES, at.x, at.y, Align::Centre);
    }
  }
}

}  // namespace ostrel::art
