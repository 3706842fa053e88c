#include "support/test_layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

#include "base/fatal.h"
#include "binding/dimmed.h"
#include "binding/param_knob.h"
#include "binding/param_selector.h"
#include "binding/param_toggle.h"
#include "binding/unbound.h"
#include "core/canvas.h"
#include "core/colour.h"
#include "core/damage.h"
#include "core/pixels.h"
#include "support/test_skin.h"

namespace orvane::test_layout {
namespace {

using binding::Binding;

constexpr float KNOB_FINE = 0.1f;

binding::ParamKnob knob(Param param) { return {index(param), KNOB_SPAN, KNOB_FINE, KNOB_WHEEL_STEP}; }

bool hold_on(const model::Model& model) { return model.value(index(Param::Hold)) >= 0.5f; }
bool hold_off(const model::Model& model) { return !hold_on(model); }

// Faded while `when` holds; it names Hold too, so that a click on Hold redraws it.
std::unique_ptr<Binding> dimmed(Param param, binding::Dimmed::Inner inner, bool (*when)(const model::Model&)) {
  return std::make_unique<binding::Dimmed>(std::vector<uint32_t>{index(param), index(Param::Hold)}, std::move(inner),
                                           when);
}

std::vector<std::unique_ptr<Binding>> bindings() {
  std::array<std::unique_ptr<Binding>, CONTROLS.size()> slots;
  const auto at = [&](ControlSlot slot) -> std::unique_ptr<Binding>& { return slots[id(slot)]; };
  at(ControlSlot::Level) = dimmed(Param::Level, knob(Param::Level), hold_on);
  at(ControlSlot::Hold) = std::make_unique<binding::ParamToggle>(index(Param::Hold));
  at(ControlSlot::Sense) = dimmed(Param::Sense, binding::ParamToggle(index(Param::Sense)), hold_off);
  at(ControlSlot::Release) = dimmed(Param::Release, knob(Param::Release), hold_off);
  at(ControlSlot::Curve) = std::make_unique<binding::ParamKnob>(knob(Param::Curve));
  at(ControlSlot::Detail) = std::make_unique<binding::ParamKnob>(knob(Param::Detail));
  at(ControlSlot::Blur) = std::make_unique<binding::ParamKnob>(knob(Param::Blur));
  at(ControlSlot::Mix) = std::make_unique<binding::ParamKnob>(knob(Param::Mix));
  at(ControlSlot::Graph) = std::make_unique<binding::Unbound>();
  at(ControlSlot::Shape) = std::make_unique<binding::ParamToggle>(index(Param::Shape));
  at(ControlSlot::Route) = std::make_unique<binding::ParamSelector>(index(Param::Route));
  std::vector<std::unique_ptr<Binding>> list;
  for (auto& binding : slots) {
    if (!binding) base::fatal("a test layout control has no binding: fill every ControlSlot in bindings()");
    list.push_back(std::move(binding));
  }
  return list;
}

// One bar per graphed parameter, as tall as its normalised value, over a pale window that
// covers the whole control.
class Graph final : public editor::EditorWidget {
 public:
  bool update(const editor::EditorState& state) override {
    std::array<uint32_t, GRAPHED.size()> seen{};
    for (size_t i = 0; i < GRAPHED.size(); ++i) {
      const uint32_t param = index(GRAPHED[i]);
      seen[i] = std::bit_cast<uint32_t>(state.model().param_spec(param).normalize(state.model().value(param)));
    }
    const bool changed = !shown_ || seen != bits_;
    bits_ = seen;
    shown_ = true;
    return changed;
  }
  void draw(const core::Pixels& target, const core::Rect& rect, const core::Transform& transform,
            const core::ControlState&) override {
    core::Canvas canvas(target, transform);
    canvas.rect(rect);
    canvas.fill(WINDOW);
    const float width = rect.w / static_cast<float>(GRAPHED.size());
    for (size_t i = 0; i < GRAPHED.size(); ++i) {
      const float height = std::bit_cast<float>(bits_[i]) * (rect.h - 4.0f);
      const float left = rect.x + width * static_cast<float>(i) + 2.0f;
      canvas.rect({left, rect.y + rect.h - 2.0f - height, width - 4.0f, height});
      canvas.fill(BAR);
    }
  }

  static constexpr core::Rgba WINDOW = core::Rgba::of(200, 214, 160);
  static constexpr core::Rgba BAR = core::Rgba::of(40, 52, 30);

 private:
  std::array<uint32_t, GRAPHED.size()> bits_{};
  bool shown_ = false;
};

// A grey disc with a lighter rim, and a white pointer from near the rim to the centre.
core::Skin knob_skin() {
  constexpr float MIDDLE = 28.0f;
  const auto body = [](float x, float y) -> core::Rgba8 {
    const float r = std::hypot(x - MIDDLE, y - MIDDLE);
    if (r < 24.0f) return {70, 72, 80, 255};
    if (r < 26.0f) return {130, 130, 140, 255};
    return {};
  };
  const auto pointer = [](float x, float y) -> core::Rgba8 {
    if (std::abs(x - MIDDLE) < 2.5f && y > 6.0f && y < MIDDLE) return {236, 236, 240, 255};
    return {};
  };
  static const core::TestSkin skin("test_knob", {56, 56}, {body, pointer});
  return skin.skin;
}

class BandedRaster final : public core::RasterSource {
 public:
  explicit BandedRaster(core::Size size) : size_(size) {}
  core::Size size() const override { return size_; }
  const core::Image& faceplate(float scale) override {
    if (scale == scale_ && image_.width() > 0) return image_;
    const core::PixelSize pixels = core::frame_size_for(size_, scale);
    image_.resize(pixels.width, pixels.height);
    // Each pixel shows what the faceplate has at the logical point of its centre.
    for (uint32_t y = 0; y < pixels.height; ++y) {
      const bool row_band = static_cast<int>(std::floor((static_cast<float>(y) + 0.5f) / scale / 10.0f)) % 2 == 1;
      for (uint32_t x = 0; x < pixels.width; ++x) {
        const bool column_band = static_cast<int>(std::floor((static_cast<float>(x) + 0.5f) / scale / 10.0f)) % 2 == 1;
        const uint32_t lift = (row_band ? 6u : 0u) + (column_band ? 10u : 0u);
        image_.words()[static_cast<size_t>(y) * pixels.width + x] = core::argb(255, 32 + lift, 32 + lift, 36 + lift);
      }
    }
    scale_ = scale;
    return image_;
  }

 private:
  core::Size size_;
  float scale_ = 0.0f;
  core::Image image_;
};

}  // namespace

const core::Skin SPRITE_KNOB = knob_skin();

float curve_from_knob(float x) { return std::pow(10.0f, x); }

float curve_to_knob(float y) { return std::log10(std::max(y, 1e-6f)); }

std::unique_ptr<editor::EditorState> state(std::unique_ptr<bridge::EngineLink> engine) {
  auto editor = std::make_unique<editor::EditorState>(LAYOUT, PARAMS, bindings(), std::move(engine));
  editor->set_widget(id(ControlSlot::Graph), [](const editor::EditorState&) { return std::make_unique<Graph>(); });
  return editor;
}

std::unique_ptr<core::RasterSource> faceplate_raster(core::Size size) { return std::make_unique<BandedRaster>(size); }

constexpr std::array<model::FactoryPreset, 5> FACTORY_PRESETS{{
    {"Gentle", "Soft Edge", "# orvane preset\nformat = 1\nname = Soft Edge\np1 = 2\np4 = 12\np7 = 60\n"},
    {"Gentle", "Low Hum", "# orvane preset\nformat = 1\nname = Low Hum\np4 = 10\np9 = 300\n"},
    {"Rough", "Grit", "# orvane preset\nformat = 1\nname = Grit\np2 = 1\np4 = 5\np9 = 40\n"},
    {"Rough", "Shred", "# orvane preset\nformat = 1\nname = Shred\np3 = 0.5\np4 = 2\n"},
    {"Odd", "Split Ends", "# orvane preset\nformat = 1\nname = Split Ends\np8 = 1\np10 = 0\n"},
}};

}  // namespace orvane::test_layout
