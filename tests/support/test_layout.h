#pragma once
// A surface of the tests' own for driving the framework's editor without any product: a
// strip of knobs, a lit button, two- and three-position levers and a canvas, built with
// the framework's own bindings. Hold fades the Level knob while it is on and the Release
// knob and the Sense lever while it is off, so one click changes what three controls look
// like. The graph canvas shows seven of the values as bars, so it is redrawn with them.
// Curve and Mix are drawn from a sprite skin (a pointer turning over a body), the other
// controls by the toolkit's primitive widgets, so the view draws both kinds.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "bridge/link.h"
#include "core/control.h"
#include "core/layout.h"
#include "core/raster_source.h"
#include "core/skin.h"
#include "editor/editor_state.h"
#include "model/param.h"
#include "model/preset.h"

namespace orvane::test_layout {

/// Curve's read-out: ten to the power of the knob.
float curve_from_knob(float x);
/// A typed read-out back to the knob, floored so 0 stays finite.
float curve_to_knob(float y);

inline constexpr std::string_view SHAPE_LABELS[] = {"Round", "Sharp"};
inline constexpr std::string_view ROUTE_LABELS[] = {"Single", "Split", "Joined"};
inline constexpr std::string_view SENSE_LABELS[] = {"Fast", "Slow"};

using model::ParamKind;
using model::ParamSpec;
using model::Taper;

/// One parameter of each kind and taper the bindings and the read-outs treat differently.
inline constexpr std::array<ParamSpec, 10> PARAMS{{
    {.kind = ParamKind::continuous(), .name = "Level", .unit = "dB", .min = 0.0f, .max = 20.0f,
     .default_value = 0.0f, .id = 1, .decimals = 1},
    {.kind = ParamKind::toggle(), .name = "Hold", .id = 2},
    {.kind = ParamKind::continuous(), .taper = Taper::bipolar(), .name = "Curve", .to_display = curve_from_knob,
     .from_display = curve_to_knob, .min = -1.0f, .max = 1.0f, .default_value = 0.0f, .id = 3, .decimals = 2},
    {.kind = ParamKind::continuous(), .taper = Taper::skew(4.0f), .name = "Detail", .unit = "bits", .min = 1.0f,
     .max = 16.0f, .default_value = 4.0f, .id = 4, .decimals = 1},
    {.kind = ParamKind::continuous(), .taper = Taper::skew(20.0f), .name = "Blur", .unit = "%", .min = 0.0f,
     .max = 100.0f, .default_value = 0.0f, .id = 5},
    {.kind = ParamKind::toggle(SHAPE_LABELS), .name = "Shape", .id = 6},
    {.kind = ParamKind::continuous(), .name = "Mix", .unit = "%", .min = 0.0f, .max = 100.0f,
     .default_value = 100.0f, .id = 7},
    {.kind = ParamKind::stepped(ROUTE_LABELS), .name = "Route", .min = 0.0f, .max = 2.0f, .default_value = 2.0f,
     .id = 8},
    {.kind = ParamKind::continuous(), .taper = Taper::skew(70.71068f), .name = "Release", .unit = "ms",
     .min = 1.0f, .max = 5000.0f, .default_value = 115.0f, .id = 9},
    {.kind = ParamKind::toggle(SENSE_LABELS), .name = "Sense", .default_value = 1.0f, .id = 10},
}};

/// A parameter by name; `index` gives its table position.
enum class Param : uint32_t { Level, Hold, Curve, Detail, Blur, Shape, Mix, Route, Release, Sense };

constexpr uint32_t index(Param param) { return static_cast<uint32_t>(param); }

static_assert(PARAMS[index(Param::Sense)].name == "Sense" && PARAMS.size() == index(Param::Sense) + 1,
              "Param follows PARAMS");

/// The sprite knobs' skin, 56 units square: layer 0 the body, layer 1 the pointer.
extern const core::Skin SPRITE_KNOB;

/// A control by name; its value is its id and its position in CONTROLS.
enum class ControlSlot : uint16_t { Level, Hold, Sense, Release, Curve, Detail, Blur, Graph, Shape, Route, Mix };

constexpr core::ControlId id(ControlSlot slot) { return static_cast<core::ControlId>(slot); }

namespace detail {
using Tag = core::ControlKind::Tag;
constexpr core::Control control(ControlSlot slot, std::string_view name, Tag kind, core::Rect rect,
                                const core::Skin* skin = nullptr) {
  return core::Control{rect, name, skin, core::ControlKind::of(kind), id(slot), {}};
}
}  // namespace detail

/// Every control, left to right; the strip's top 40 units and bottom 20 are bare.
inline constexpr std::array<core::Control, 11> CONTROLS{{
    detail::control(ControlSlot::Level, "level", detail::Tag::Knob, {214, 60, 56, 56}),
    detail::control(ControlSlot::Hold, "hold", detail::Tag::Button, {310, 74, 28, 28}),
    detail::control(ControlSlot::Sense, "sense", detail::Tag::Toggle, {366, 65, 46, 46}),
    detail::control(ControlSlot::Release, "release", detail::Tag::Knob, {450, 60, 56, 56}),
    detail::control(ControlSlot::Curve, "curve", detail::Tag::Knob, {550, 60, 56, 56}, &SPRITE_KNOB),
    detail::control(ControlSlot::Detail, "detail", detail::Tag::Knob, {650, 60, 56, 56}),
    detail::control(ControlSlot::Blur, "blur", detail::Tag::Knob, {750, 60, 56, 56}),
    detail::control(ControlSlot::Graph, "graph", detail::Tag::Canvas, {850, 44, 150, 80}),
    detail::control(ControlSlot::Shape, "shape", detail::Tag::Toggle, {1030, 65, 46, 46}),
    detail::control(ControlSlot::Route, "route", detail::Tag::Toggle, {1092, 65, 46, 46}),
    detail::control(ControlSlot::Mix, "mix", detail::Tag::Knob, {1170, 60, 56, 56}, &SPRITE_KNOB),
}};

/// The strip: 1290 x 150 logical units, no page groups.
inline constexpr core::Layout LAYOUT{CONTROLS, {}, {1290.0f, 150.0f}};

static_assert(LAYOUT.ids_match_positions(), "a control's id is its position in CONTROLS");
static_assert(CONTROLS[id(ControlSlot::Mix)].name == "mix" && id(ControlSlot::Mix) + 1 == CONTROLS.size(),
              "ControlSlot follows CONTROLS");

/// Logical units of vertical drag that sweep a knob's whole range.
inline constexpr float KNOB_SPAN = 200.0f;
/// Normalised change per wheel line.
inline constexpr float KNOB_WHEEL_STEP = 0.01f;

/// The parameters the graph shows, one bar each, left to right.
inline constexpr std::array<Param, 7> GRAPHED{Param::Level, Param::Hold,  Param::Curve, Param::Detail,
                                              Param::Blur,  Param::Shape, Param::Mix};

/// The editor state of the strip over `engine`, the graph drawn by its own widget.
std::unique_ptr<editor::EditorState> state(std::unique_ptr<bridge::EngineLink> engine);

/// A faceplate of `size` logical units at any scale: dark grey with lighter bands every 10
/// units, so that a piece drawn in the wrong place shows against what should be there.
std::unique_ptr<core::RasterSource> faceplate_raster(core::Size size = LAYOUT.size);

/// A few built-in presets in three categories, in the order the browser lists them.
extern const std::array<model::FactoryPreset, 5> FACTORY_PRESETS;

}  // namespace orvane::test_layout
