#pragma once
// An editor view over an editor state, driven headless the way the window drives it: raw
// input with clock times, ticks and renders into a frame. Tests read the far end: the
// model, what reached the engine link, the rectangles a render repainted and the pixels.
// `ViewTest` puts the tests' own strip (support/test_layout.h) under it; a product's tests
// put the product's state and faceplate under the same driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/view/editor_view.h"
#include "support/recording_link.h"
#include "support/test_layout.h"

namespace orvane::editor::view_test {

using core::Point;
using core::RawInput;
using core::RawKind;
using test_layout::ControlSlot;
using test_layout::Param;

inline const core::Control& control_of(ControlSlot slot) { return test_layout::CONTROLS[test_layout::id(slot)]; }

/// The centre of a control's rectangle, shifted by (dx, dy) logical units.
inline Point centre(const core::Control& control, float dx = 0.0f, float dy = 0.0f) {
  const core::Rect& r = control.rect;
  return {r.x + r.w / 2.0f + dx, r.y + r.h / 2.0f + dy};
}
/// The centre of a control of the test strip, shifted by (dx, dy) logical units.
inline Point centre(ControlSlot slot, float dx = 0.0f, float dy = 0.0f) { return centre(control_of(slot), dx, dy); }

inline RawInput move(Point p, double t) { return {RawKind::Move{{}, p}, t}; }
inline RawInput press(Point p, double t) { return {RawKind::Down{{}, p, core::Button::left()}, t}; }
inline RawInput release(Point p, double t) { return {RawKind::Up{{}, p, core::Button::left()}, t}; }
inline RawInput wheel(Point p, float lines, double t) { return {RawKind::Wheel{{}, p, {0.0f, lines}}, t}; }
inline RawInput key(core::Key::Tag tag, double t) { return {RawKind::Key{core::Key::named(tag), {}, true}, t}; }
inline RawInput leave(double t) { return {RawKind::Leave{}, t}; }
inline RawInput drop(std::vector<std::string> paths, Point p, double t) {
  return {RawKind::Drop{core::DropPayload{core::DropPayload::Files{std::move(paths)}}, p}, t};
}

/// The plain value of a parameter of the test strip.
inline float value_of(const EditorState& state, Param param) {
  return state.model().value(test_layout::index(param));
}

/// A view over a state, with the frame it renders into.
class ViewDriver {
 public:
  /// A view over `state` drawing on `raster`; without one, on the banded test faceplate of
  /// the state's size.
  explicit ViewDriver(EditorState& state, std::unique_ptr<core::RasterSource> raster = nullptr)
      : state(state),
        view(state, raster ? std::move(raster) : test_layout::faceplate_raster(state.layout().size)) {}

  void send(const RawInput& input) { view.handle(state, input); }
  void tick(double now) { view.tick(state, now); }

  /// Renders and names what was repainted: the controls whose rectangles were redrawn,
  /// sorted, and "other" for any rectangle that is not exactly one control's.
  std::vector<std::string> render() {
    const auto size = view.frame_size();
    if (frame.width() != size.width || frame.height() != size.height) frame.resize(size.width, size.height);
    std::vector<std::string> names;
    for (const core::PixelRect& rect : view.render(state, frame.pixels())) {
      const auto controls = state.layout().controls;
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

/// A drag from `from` straight up by 100 units, starting at time `t`: a move inside the
/// drag threshold, then moves 20, 60 and 100 units up, and the release there.
inline void drag_up_100(ViewDriver& driver, Point from, double t) {
  driver.send(move(from, t));
  driver.send(press(from, t + 10));
  for (const float dy : {-2.0f, -20.0f, -60.0f, -100.0f}) {
    t += 10;
    driver.send(move({from.x, from.y + dy}, t + 10));
  }
  driver.send(release({from.x, from.y - 100}, t + 20));
}

/// The messages in `sent` posted to the engine for the parameter at `index`, in order.
inline std::vector<bridge::EngineMessage> edits_for(const std::vector<bridge::EngineMessage>& sent, uint32_t index) {
  std::vector<bridge::EngineMessage> out;
  for (const auto& m : sent) {
    const bool edit = m.kind == bridge::MessageKind::Value || m.kind == bridge::MessageKind::Begin ||
                      m.kind == bridge::MessageKind::End;
    if (edit && m.index == index) out.push_back(m);
  }
  return out;
}

/// The test strip's editor state over a recording engine link.
class ViewTest : public ::testing::Test {
 protected:
  /// A fresh editor state of the strip over the same recording link.
  std::unique_ptr<EditorState> fresh_state() {
    return test_layout::state(std::make_unique<test_support::RecordingLink>(sent, host));
  }
  /// The messages posted to the engine for parameter `param`, in order.
  std::vector<bridge::EngineMessage> sent_for(Param param) const {
    return edits_for(sent, test_layout::index(param));
  }

  std::vector<bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  std::unique_ptr<EditorState> state = fresh_state();
};

}  // namespace orvane::editor::view_test
