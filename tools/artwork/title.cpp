/*
 * Sets three lines of text from the top down beside a vertical bar, each measurement feeding the
 * next. The name's cap height fixes its baseline, which places the line below, and its width fixes
 * that line's letter spacing.
 */
#include "artwork/title.h"

#include <string_view>

#include "base/fatal.h"

namespace ostrel::art {
namespace {

constexpr std::string_view NAME = "OSTREL";
constexpr std::string_view KIND = "BITCRUSHER";
constexpr std::string_view MAKER = "Quenby Labs";

constexpr double BAR_X = 24.0;
constexpr double BAR_WIDTH = 3.0;
constexpr double TEXT_X = 35.0;
constexpr double NAME_TOP = 44.0;
constexpr double KIND_GAP = 7.0;
constexpr double MAKER_BASELINE = 125.0;

const TextStyle NAME_STYLE{37.0, 2.4, palette::INK};
const TextStyle MAKER_STYLE{9.6, 1.1, palette::INK_DIM, 0.8};

}  // namespace

void draw_title(const Canvas& canvas, const Lettering& lettering, double right) {
  cairo_t* cr = canvas.cr();
  const double name_baseline = NAME_TOP + lettering.cap_height(NAME_STYLE);
  const double name_width = lettering.width(cr, NAME, NAME_STYLE);
  // Checked before anything is printed: with `right` at 200, the name may be at most 165 wide.
  if (TEXT_X + name_width > right) {
    orvane::base::fatal("ostrel-artwork: the product name runs into the first rule; set it smaller");
  }
  lettering.draw(canvas, NAME, NAME_STYLE, TEXT_X, name_baseline, Align::Left);

  // The kind of device is spaced out to the width of the name above it.
  TextStyle kind{11.4, 0.0, palette::ORANGE};
  const double natural = lettering.width(cr, KIND, kind);
  // Ten letters have nine gaps, so a shortfall of 63 adds 7 to each; `natural` must therefore be
  // measured with zero tracking.
  kind.tracking = (name_width - natural) / (KIND.size() - 1);
  const double kind_baseline = name_baseline + KIND_GAP + lettering.cap_height(kind);
  lettering.draw(canvas, KIND, kind, TEXT_X, kind_baseline, Align::Left);

  lettering.draw(canvas, MAKER, MAKER_STYLE, TEXT_X, MAKER_BASELINE, Align::Left);

  const double top = canvas.snap(NAME_TOP);
  // The height is the difference of two snapped edges, so the bar ends exactly on the snapped
  // baseline.
  cairo_rectangle(cr, canvas.snap(BAR_X), top, canvas.snap(BAR_WIDTH), canvas.snap(MAKER_BASELINE) - top);
  set_source(cr, palette::ORANGE);
  cairo_fill(cr);
}

}  // namespace ostrel::art
