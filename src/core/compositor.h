#pragma once
// Turns one editor surface into pixels and redraws only what changed. Callers mark damage
// when values, hover, pages or overlays change; `render` recomposes each damaged rectangle
// from the faceplate, the page crops, the controls, the badge and the overlays in a buffer
// of its own and copies the result into the frame. Used from the editor window's thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/control_state.h"
#include "core/damage.h"
#include "core/geom.h"
#include "core/layout.h"
#include "core/overlay.h"
#include "core/page_images.h"
#include "core/pixels.h"
#include "core/raster_source.h"
#include "core/transform.h"
#include "core/widget.h"

namespace orvane::core {

/// The composer of one editor surface: its widgets, overlays, badge, shown pages and damage.
class Compositor {
 public:
  /// A compositor at scale 1 with every page group on its first page and the whole frame
  /// damaged; `widgets` holds one widget per control, indexed by control id, and `pages`
  /// gives the page groups' images (`default_page_images()` in an editor).
  static Compositor with_widgets(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets,
                                 std::unique_ptr<PageImages> pages);

  /// Marks a pixel rectangle for redrawing; the part off the frame is dropped.
  void damage(const PixelRect& rect);
  /// Marks the whole frame for redrawing.
  void damage_all();
  /// Marks a control's pixels for redrawing unless an opaque overlay hides them all.
  void damage_control(ControlId id);
  /// A cheap fingerprint of the pending damage, to notice whether anything was damaged.
  DamageMark damage_mark() const;
  /// True when the control is shown and the next render redraws some of its pixels.
  bool will_draw(ControlId id) const;
  /// Drops page crops made from images that are now stale and merges damage under
  /// overlays; call before `will_draw` so it answers for the rectangles `render` will draw.
  void prepare();
  /// Redraws every damaged rectangle into `target`, which must be the frame size, with
  /// `states` holding one state per control; returns the rectangles redrawn, valid until
  /// the next render.
  std::span<const PixelRect> render(const Pixels& target, RasterSource& faceplate,
                                    std::span<const ControlState> states);

  /// Switches to `scale` pixels per logical unit: a new frame size, fresh page crops, all damaged.
  void set_scale(float scale);
  /// Shows `page` of page group `group`, damaging the group's region when it changes.
  void show_page(uint16_t group, uint16_t page);
  /// Replaces the overlay drawn above everything else (the tooltip); null removes it.
  void set_top(std::unique_ptr<Overlay> top);
  /// Puts an overlay on top of the stack.
  void push_overlay(std::unique_ptr<Overlay> overlay);
  /// Removes the topmost stacked overlay, if any.
  void pop_overlay();
  /// Replaces the whole overlay stack, bottom first.
  void set_overlays(std::vector<std::unique_ptr<Overlay>> overlays);
  /// Sets the short label shown in a box at the lower-left corner; none hides it.
  void set_badge(std::optional<std::string> badge);

  /// The frame's pixel size at the current scale; `render` targets must have it.
  PixelSize frame_size() const { return frame_size_; }
  /// Pixels per logical unit.
  float scale() const { return scale_; }
  /// The rectangles the next render will redraw, before `prepare` merges them.
  std::span<const PixelRect> pending_damage() const { return damage_.rects(); }
  /// The page shown in each page group.
  std::span<const uint16_t> shown_pages() const { return shown_pages_; }
  /// The surface being composed.
  const Layout& layout() const { return layout_; }
  /// Pixels the compositor keeps between renders to compose damaged rectangles in.
  size_t scratch_pixels() const { return size_t{region_.width()} * region_.height() + size_t{saved_.width()} * saved_.height(); }

 private:
  // The pixels of one page inside its group's region, and the store generation when the
  // page image was provisional (the crop must be remade once the generation moves on).
  struct Crop {
    Image pixels;
    std::optional<uint64_t> stamp;
  };

  Compositor(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets, std::unique_ptr<PageImages> pages);

  const Control& control(ControlId id) const;
  void damage_logical(const Rect& rect);
  bool hidden_by_opaque_overlay(const PixelRect& rect) const;
  void drop_stale_crops();
  void merge_under_overlays();
  void make_missing_crops();
  std::optional<Rect> badge_box() const;
  void compose(const Pixels& target, const PixelRect& d, const Image& plate, std::span<const ControlState> states,
               const std::optional<Rect>& badge);
  void draw_control(ControlId id, const Pixels& buffer, const PixelRect& region, const Transform& transform,
                    const ControlState& state);

  // Calls `f` with each stacked overlay, bottom first, then the top one.
  template <typename F>
  void each_overlay(F f) const {
    for (const auto& overlay : overlays_) f(*overlay);
    if (top_) f(*top_);
  }

  std::vector<std::unique_ptr<Widget>> widgets_;
  DamageList damage_;
  std::vector<PixelRect> drawn_;
  // Where a damaged rectangle and its margin are composed; the whole frame is composed in
  // place, so this never grows to a second frame.
  Image region_;
  Image saved_;
  std::vector<std::unique_ptr<Overlay>> overlays_;
  std::vector<uint16_t> shown_pages_;
  std::vector<std::optional<PixelRect>> regions_;
  std::vector<std::vector<std::optional<Crop>>> crops_;
  std::optional<std::string> badge_;
  Layout layout_;
  PixelSize frame_size_;
  std::unique_ptr<Overlay> top_;
  float scale_ = 1.0f;
  std::unique_ptr<PageImages> pages_;
};

}  // namespace orvane::core
