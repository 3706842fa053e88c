#pragma once
// The product's display: one cycle of a sine before and after the crusher, over a zero
// line, redrawn whenever one of the seven parameters that shape it changes. It reads the
// editor state instead of a single binding, so it is an editor-level widget; it takes no
// input.

#include <array>
#include <cstdint>
#include <optional>

#include "core/colour.h"
#include "core/geom.h"
#include "core/pixels.h"
#include "editor/editor_widget.h"

namespace orvane::core {
class Canvas;
}

namespace marl::ui {

/// An opaque colour in 8-bit channels.
struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  /// The drawing colour at opacity `alpha` ÷ 255.
  constexpr orvane::core::Rgba with_alpha(uint8_t alpha = 255) const { return orvane::core::Rgba::of(r, g, b, alpha); }
};

/// What the product chooses about a crush view, in the order the view declares it.
struct CrushViewSettings {
  /// Parameter indices of gain (dB), auto gain, gamma knob, bit depth, smoothing (%),
  /// crush mode and mix (%), in that order.
  std::array<uint32_t, 7> parameter_indices{};
  /// Opacity of the dry trace, 0..1.
  float dry_alpha = 0.0f;
  /// Stroke width of the wet trace, logical units.
  float wet_width = 0.0f;
  /// Margin between the control rectangle and the plot, logical units.
  float inset = 0.0f;
  /// Fill of the whole control rectangle.
  Rgb background{};
  /// The zero line.
  Rgb midline{};
  /// The signal entering the crusher.
  Rgb dry_colour{};
  /// The signal leaving the crusher.
  Rgb wet_colour{};
};

/// Where the traces go inside the control: all in logical units.
struct PlotArea {
  /// Left edge.
  float x0 = 0.0f;
  /// Width; the first point lies on the left edge, the last on the right.
  float width = 0.0f;
  /// Half the height: a value of ±1 lies this far from the zero line.
  float half_height = 0.0f;
  /// The zero line.
  float y_mid = 0.0f;

  /// The plot inside `rect` after a margin of `inset` on every side.
  static PlotArea inside(const orvane::core::Rect& rect, float inset);
  /// About one point per logical unit of a finite width, at least the two ends.
  uint32_t point_count() const;
  /// Point `j` of `n` for value `v`; values beyond ±1 lie on the top or bottom edge.
  orvane::core::Point at(uint32_t j, uint32_t n, float v) const;
};

/// The crush display of one editor view. What no value changes (the window, the zero line
/// and the dry trace) is drawn once per geometry and pasted under the wet trace afterwards;
/// the pixels are the same as when all of it is stroked again.
class CrushView final : public orvane::editor::EditorWidget {
 public:
  /// A view that has seen no values yet.
  explicit CrushView(const CrushViewSettings& settings) : settings_(settings) {}

  /// Reads the seven values; true on the first call and whenever a bit pattern changed.
  bool update(const orvane::editor::EditorState& state) override;
  /// Paints the background, then, once values were read, the midline and both traces.
  void draw(const orvane::core::Pixels& target, const orvane::core::Rect& rect,
            const orvane::core::Transform& transform, const orvane::core::ControlState& state) override;

  /// The values read by the latest `update`; absent before the first.
  const std::optional<std::array<float, 7>>& last_values() const { return last_values_; }
  /// The product's choices.
  const CrushViewSettings& settings() const { return settings_; }

 private:
  // The window's pixels with the zero line and the dry trace in them, for the control
  // rectangle and scale they were drawn at; `origin` is the device pixel of their top-left
  // corner before the transform's whole-pixel translation.
  struct Plate {
    orvane::core::Image pixels;
    orvane::core::Rect rect;
    float sx = 0.0f;
    float sy = 0.0f;
    int32_t x = 0;
    int32_t y = 0;
  };

  // Pastes the plate for `rect` at `transform` into `target`, drawing it first when the
  // geometry changed; false when that geometry cannot reuse one.
  bool paste_plate(const orvane::core::Pixels& target, const orvane::core::Rect& rect,
                   const orvane::core::Transform& transform);
  // The zero line and the dry trace of `plot`.
  void draw_dry(orvane::core::Canvas& canvas, const PlotArea& plot) const;

  std::optional<std::array<float, 7>> last_values_;
  std::optional<Plate> plate_;
  CrushViewSettings settings_;
};

}  // namespace marl::ui
