// live-snapshot OUTDIR: draws the meter and scope widgets as the live view feeds them
// (ballistics on a clock, a triggered window out of a scope capture) over a dark panel,
// into OUTDIR/live_meters_scope@<zoom>x.png, so their look can be checked by eye at zoom 1
// and 2 without a product that places them. The second meter sits at fractional logical
// coordinates with segments of 4.6 units, the case where edges must be snapped to pixels.

#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "core/ballistics.h"
#include "core/canvas.h"
#include "core/pixels.h"
#include "core/transform.h"
#include "core/trigger.h"
#include "core/widgets/meter.h"
#include "core/widgets/scope.h"
#include "snapshot/picture_file.h"

namespace {

using namespace orvane::core;

constexpr Size PANEL{260, 190};
constexpr Rgba PANEL_COLOUR = Rgba::of(32, 32, 36);
constexpr Rect STEREO_METER{12, 14, 21, 161};
constexpr Rect FALLING_METER{42.5f, 14.25f, 20, 150};
constexpr Rect SINE_SCOPE{76, 14, 172, 76};
constexpr Rect BEAT_SCOPE{76, 100, 172, 75};
constexpr float ZOOMS[] = {1.0f, 2.0f};

// Steady peaks of −3 dB and −14 dB for a second: both columns lit, holds on the levels.
MeterReading stereo() {
  Ballistics ballistics;
  for (double t = 0; t <= 1000; t += 16) ballistics.update(2, {0.708f, 0.2f}, MeterStyle{}, t);
  return ballistics.reading();
}

// A mono 0 dB burst, then 0.8 s of silence: the level on its way down, the hold still up.
MeterReading falling() {
  Ballistics ballistics;
  ballistics.update(1, {1.0f, 0.0f}, MeterStyle{}, 0.0);
  for (double t = 16; t <= 800; t += 16) ballistics.update(1, {0.0f, 0.0f}, MeterStyle{}, t);
  return ballistics.reading();
}

// The frame the live view would show for a capture of `wave`.
std::vector<float> triggered(float (*wave)(size_t)) {
  std::vector<float> capture(4096);
  for (size_t i = 0; i < capture.size(); ++i) capture[i] = wave(i);
  const size_t start = trigger(capture, 1024, ScopeStyle{}.trigger_threshold);
  return {capture.begin() + static_cast<std::ptrdiff_t>(start), capture.begin() + static_cast<std::ptrdiff_t>(start) + 1024};
}

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
// 440 Hz at 48 kHz, 0.8 high, starting mid-cycle as a ring rarely starts at a crossing.
float sine(size_t i) { return 0.8f * std::sin(TAU * 440.0f * (static_cast<float>(i) + 17.0f) / 48000.0f); }
// Two close tones beating, one an octave up, so the trace has steep and flat parts.
float beat(size_t i) {
  const float t = static_cast<float>(i) / 48000.0f;
  return 0.45f * std::sin(TAU * 220.0f * t) + 0.35f * std::sin(TAU * 443.0f * t + 1.0f);
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const auto out = ostrel::snapshot::output_folder(argc, argv, "live-snapshot", status);
  if (!out) return status;
  Meter stereo_meter, falling_meter;
  *stereo_meter.reading = stereo();
  *falling_meter.reading = falling();
  Scope sine_scope, beat_scope;
  *sine_scope.samples = triggered(sine);
  *beat_scope.samples = triggered(beat);
  beat_scope.style.baseline = ScopeStyle::Baseline{Rgba::of(120, 120, 128, 160), 1.0f};
  for (float zoom : ZOOMS) {
    Image image(static_cast<uint32_t>(PANEL.w * zoom), static_cast<uint32_t>(PANEL.h * zoom));
    const Transform transform = Transform::scale_then_translate(zoom, 0.0f, 0.0f);
    {
      Canvas canvas(image.pixels(), transform);
      canvas.rect({0, 0, PANEL.w, PANEL.h});
      canvas.fill(PANEL_COLOUR);
    }
    stereo_meter.draw(image.pixels(), STEREO_METER, transform, {});
    falling_meter.draw(image.pixels(), FALLING_METER, transform, {});
    sine_scope.draw(image.pixels(), SINE_SCOPE, transform, {});
    beat_scope.draw(image.pixels(), BEAT_SCOPE, transform, {});
    const auto path = *out / fmt::format("live_meters_scope@{}x.png", zoom);
    if (!ostrel::snapshot::write_picture(path, image, "live-snapshot")) return 1;
  }
  return 0;
}
