// ostrel-snapshot OUTDIR: renders Ostrel's editor through its editor view, as a window
// shows it, into OUTDIR/faceplate_<scene>@<zoom>x.png, so the editor's look can be checked
// by eye and compared between builds without a host. The defaults, a busy patch and two
// patches that reshape the crush display are drawn at every zoom step; Auto Gain on its
// own, a tooltip on a resting pointer, the value tooltip of a drag, a notice and a third
// setting of the display at zoom 1 and 2.

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ostrel/faceplate.h"
#include "snapshot/picture_file.h"
#include "snapshot/view_frame.h"

namespace {

using orvane::core::Point;
using orvane::core::RawInput;
using orvane::core::RawKind;
using ostrel::Param;
using ostrel::faceplate::ControlSlot;
using ostrel::snapshot::ViewFrame;

constexpr float EVERY_ZOOM[] = {0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
constexpr float ONE_AND_TWO[] = {1.0f, 2.0f};

Point centre(ControlSlot slot, float dy = 0.0f) {
  const auto& r = ostrel::faceplate::CONTROLS[ostrel::faceplate::id(slot)].rect;
  return {r.x + r.w / 2.0f, r.y + r.h / 2.0f + dy};
}

// What the pointer, the window or the preset operations do before the picture is taken,
// from clock time 0 on.
using Action = std::function<void(ViewFrame&)>;

void nothing(ViewFrame&) {}

// The pointer rests on the Bit Depth knob until its tooltip shows.
void rest_on_bit_depth(ViewFrame& frame) {
  frame.send(RawInput{RawKind::Move{{}, centre(ControlSlot::BitDepth)}, 10.0});
  frame.tick(510.0);
}

// The Mix knob is half way through a drag down, its value following the pointer.
void dragging_mix(ViewFrame& frame) {
  frame.send(RawInput{RawKind::Move{{}, centre(ControlSlot::Mix)}, 10.0});
  frame.send(RawInput{RawKind::Down{{}, centre(ControlSlot::Mix), orvane::core::Button::left()}, 20.0});
  frame.send(RawInput{RawKind::Move{{}, centre(ControlSlot::Mix, 30.0f)}, 40.0});
  frame.send(RawInput{RawKind::Move{{}, centre(ControlSlot::Mix, 61.0f)}, 60.0});
}

// A dropped preset has just been imported.
void imported(ViewFrame& frame) {
  frame.state().preset().set_notice("Imported \u201cBright\u201d");
  frame.tick(16.0);
}

struct Scene {
  const char* name;
  std::vector<std::pair<Param, float>> values;
  Action action;
  std::span<const float> zooms;
};

const Scene SCENES[] = {
    {"defaults", {}, nothing, EVERY_ZOOM},
    {"auto_gain",
     {{Param::AutoGain, 1.0f},
      {Param::Gain, 12.0f},
      {Param::Decay, 900.0f},
      {Param::Gamma, -0.4f},
      {Param::BitDepth, 6.5f},
      {Param::Smoothing, 40.0f},
      {Param::CrushMode, 1.0f},
      {Param::Mix, 70.0f},
      {Param::Stereo, 1.0f},
      {Param::Detect, 0.0f}},
     nothing,
     EVERY_ZOOM},
    {"auto_gain_on", {{Param::AutoGain, 1.0f}}, nothing, ONE_AND_TWO},
    {"tooltip", {}, rest_on_bit_depth, ONE_AND_TWO},
    {"drag", {}, dragging_mix, ONE_AND_TWO},
    {"notice", {}, imported, ONE_AND_TWO},
    // The display: a coarse soft symmetric grid, a driven, curved, partly dry sound, and a
    // fine grid just driven into its ends.
    {"crush_coarse", {{Param::BitDepth, 2.5f}, {Param::CrushMode, 1.0f}, {Param::Smoothing, 40.0f}}, nothing,
     EVERY_ZOOM},
    {"crush_driven", {{Param::Gain, 12.0f}, {Param::Gamma, -0.5f}, {Param::Mix, 60.0f}}, nothing, EVERY_ZOOM},
    {"crush_fine", {{Param::BitDepth, 12.0f}, {Param::Gain, 4.0f}}, nothing, ONE_AND_TWO},
};

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  const auto out = ostrel::snapshot::output_folder(argc, argv, "ostrel-snapshot", status);
  if (!out) return status;
  for (const Scene& scene : SCENES) {
    for (float zoom : scene.zooms) {
      ViewFrame frame;
      for (const auto& [param, value] : scene.values) frame.set(param, value);
      frame.set_scale(zoom);
      frame.tick(0.0);
      scene.action(frame);
      frame.render();
      const auto path = *out / fmt::format("faceplate_{}@{}x.png", scene.name, zoom);
      if (!ostrel::snapshot::write_picture(path, frame.image(), "ostrel-snapshot")) return 1;
    }
  }
  return 0;
}
