#pragma once
// Ostrel's real editor state (layout, bindings, crush view) under an editor view, driven
// headless the way the window drives it: raw input with clock times, ticks and renders
// into a frame. Tests read the far end: the model, what reached the engine link, the
// rectangles a render repainted and the pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clap/in_process_fixture.h"
#include "core/raster/embedded_raster.h"
#include "editor/view/editor_view.h"
#include "ostrel/editor_definition.h"
#include "ostrel/faceplate.h"
#include "ostrel/params.h"
#include "support/recording_link.h"

namespace orvane::editor::view_test {

using core::Point;
using core::RawInput;
using core::RawKind;
using ostrel::Param;
using ostrel::faceplate::ControlSlot;

/// Where the faceplate picture has no pixels.
inline constexpr core::Rgba BACKGROUND = core::Rgba::of(32, 32, 36);

inline const core::Control& control_of(ControlSlot slot) { return ostrel::faceplate::CONTROLS[ostrel::faceplate::id(slot)]; }

/// The centre of a control, shifted by (dx, dy) logical units.
inline Point centre(ControlSlot slot, float dx = 0.0f, float dy = 0.0f) {
  const core::Rect& r = control_of(slot).rect;
  return {r.x + r.w / 2.0f + dx, r.y + r.h / 2.0f + dy};
}

inline RawInput move(Point p, double t) { return {RawKind::Move{{}, p}, t}; }
inline RawInput press(Point p, double t) { return {RawKind::Down{{}, p, core::Button::left()}, t}; }
inline RawInput release(Point p, double t) { return {RawKind::Up{{}, p, core::Button::left()}, t}; }
inline RawInput wheel(Point p, float lines, double t) { return {RawKind::Wheel{{}, p, {0.0f, lines}}, t}; }
inline RawInput key(core::Key::Tag tag, double t) { return {RawKind::Key{core::Key::named(tag), {}, true}, t}; }
inline RawInput leave(double t) { return {RawKind::Leave{}, t}; }
inline RawInput drop(std::vector<std::string> paths, Point p, double t) {
  return {RawKind::Drop{core::DropPayload{core::DropPayload::Files{std::move(paths)}}, p}, t};
}

/// The plain value of a parameter.
inline float value_of(const EditorState& state, Param param) { return state.model().value(ostrel::index(param)); }

/// A view over a state, with the frame it renders into.
class ViewDriver {
 public:
  explicit ViewDriver(EditorState& state)
      : state(state), view(state, std::make_unique<core::EmbeddedRaster>(ostrel::faceplate::FACEPLATE, BACKGROUND)) {}

  void send(const RawInput& input) { view.handle(state, input); }
  void tick(double now) { view.tick(state, now); }

  /// Renders and names what was repainted: the controls whose rectangles were redrawn,
  /// sorted, and "other" for any rectangle that is not exactly one control's.
  std::vector<std::string> render() {
    const auto size = view.frame_size();
    if (frame.width() != size.width || frame.height() != size.height) frame.resize(size.width, size.height);
    std::vector<std::string> names;
    for (const core::PixelRect& rect : view.render(state, frame.pixels())) {
      const auto& controls = ostrel::faceplate::CONTROLS;
      const auto hit = std::ranges::find_if(controls, [&](const core::Control& c) {
        return c.rect.to_physical(view.scale()) == rect;
      });
      names.emplace_back(hit == controls.end() ? "other" : std::string(hit->name));
    }
    std::ranges::sort(names);
    return names;
  }

  /// A click: press and release at `p`, 30 ms apart.
  void click(Point p, double t) {
    send(press(p, t));
    send(release(p, t + 30.0));
  }

  EditorState& state;
  EditorView view;
  core::Image frame;
};

/// Ostrel's editor state over a recording engine link.
class ViewTest : public ::testing::Test {
 protected:
  /// The messages posted to the engine for parameter `param`, in order.
  std::vector<bridge::EngineMessage> sent_for(Param param) const {
    std::vector<bridge::EngineMessage> out;
    for (const auto& m : sent) {
      const bool edit = m.kind == bridge::MessageKind::Value || m.kind == bridge::MessageKind::Begin ||
                        m.kind == bridge::MessageKind::End;
      if (edit && m.index == ostrel::index(param)) out.push_back(m);
    }
    return out;
  }

  std::vector<bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  std::unique_ptr<EditorState> state = ostrel::state(std::make_unique<test_support::RecordingLink>(sent, host));
};

/// The real plug-in in the test host, whose editor state a view can be put over.
class ViewInPlugin : public ostrel_test::InProcessTest {};

}  // namespace orvane::editor::view_test
