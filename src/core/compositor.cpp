#include "core/compositor.h"

#include <fmt/format.h>

#include <new>
#include <utility>

#include "base/fatal.h"
#include "base/utf8.h"
#include "core/canvas.h"
#include "core/colour.h"
#include "core/fade.h"
#include "core/host_marks.h"
#include "core/pixel_font.h"
#include "core/transform.h"

namespace orvane::core {
namespace {

constexpr Rgba BADGE_BOX = Rgba::of(0, 0, 0, 200);
constexpr Rgba BADGE_TEXT = Rgba::of(230, 230, 230, 255);
constexpr float BADGE_MARGIN = 4.0f;
constexpr float BADGE_HEIGHT = 13.5f;
constexpr float BADGE_FONT_PIXEL = 1.5f;

// A read-only image as a copy source: copy_pixels only reads `from`, so the const_cast
// never leads to a write.
Pixels view_of(const Image& image) {
  return Pixels{const_cast<uint32_t*>(image.words().data()), image.width(), image.height(), image.width()};
}

}  // namespace

Compositor Compositor::with_widgets(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets,
                                    std::unique_ptr<PageImages> pages) {
  if (widgets.size() != layout.controls.size()) base::fatal("one widget per control is required");
  return Compositor(layout, std::move(widgets), std::move(pages));
}

Compositor::Compositor(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets,
                       std::unique_ptr<PageImages> pages)
    : widgets_(std::move(widgets)),
      shown_pages_(layout.page_groups.size(), 0),
      regions_(layout.page_groups.size()),
      crops_(layout.page_groups.size()),
      layout_(layout),
      pages_(std::move(pages)) {
  for (size_t g = 0; g < layout.page_groups.size(); ++g) crops_[g].resize(layout.page_groups[g].pages.size());
  set_scale(1.0f);
}

const Control& Compositor::control(ControlId id) const {
  if (id >= layout_.controls.size()) {
    base::fatal(fmt::format("control {} is not in the layout ({} controls)", id, layout_.controls.size()));
  }
  return layout_.controls[id];
}

void Compositor::damage(const PixelRect& rect) { damage_.add(rect, frame_size_); }

void Compositor::damage_all() { damage_.add_all(frame_size_); }

void Compositor::damage_logical(const Rect& rect) { damage(rect.to_physical(scale_)); }

void Compositor::damage_control(ControlId id) {
  const PixelRect rect = control(id).rect.to_physical(scale_);
  if (hidden_by_opaque_overlay(rect)) return;
  damage(rect);
}

bool Compositor::hidden_by_opaque_overlay(const PixelRect& rect) const {
  bool hidden = false;
  each_overlay([&](const Overlay& overlay) {
    const std::optional<Rect> opaque = overlay.opaque();
    if (hidden || !opaque) return;
    // The outermost pixel row of an opaque rectangle at a fractional scale is only partly
    // covered, so only what lies one pixel inside counts as hidden.
    const PixelRect cover = opaque->to_physical(scale_);
    if (cover.w > 2 && cover.h > 2 && contains(inflated(cover, -1), rect)) hidden = true;
  });
  return hidden;
}

DamageMark Compositor::damage_mark() const { return damage_.mark(); }

bool Compositor::will_draw(ControlId id) const {
  const Control& c = control(id);
  return is_shown(c, shown_pages_) && damage_.overlaps(c.rect.to_physical(scale_));
}

void Compositor::prepare() {
  drop_stale_crops();
  merge_under_overlays();
}

void Compositor::drop_stale_crops() {
  if (layout_.page_groups.empty()) return;
  const uint64_t generation = pages_->generation();
  for (size_t g = 0; g < crops_.size(); ++g) {
    for (size_t p = 0; p < crops_[g].size(); ++p) {
      std::optional<Crop>& crop = crops_[g][p];
      if (!crop || !crop->stamp || *crop->stamp == generation) continue;
      crop.reset();
      if (p == shown_pages_[g]) damage_logical(layout_.page_groups[g].region);
    }
  }
}

void Compositor::merge_under_overlays() {
  if (overlays_.empty() && !top_) return;
  bool merged = true;
  while (merged && damage_.rects().size() >= 2) {
    merged = false;
    each_overlay([&](const Overlay& overlay) {
      merged |= damage_.merge_under(overlay.rect().to_physical(scale_), frame_size_);
    });
  }
}

void Compositor::make_missing_crops() {
  for (size_t g = 0; g < layout_.page_groups.size(); ++g) {
    const PageGroup& group = layout_.page_groups[g];
    const uint16_t page = shown_pages_[g];
    // A group listing no pages cannot show its first one.
    if (page >= group.pages.size()) base::fatal(fmt::format("page group {} has no page {}", g, page));
    if (crops_[g][page]) continue;
    for (const Asset* asset : group.pages) pages_->want(*asset, scale_);
    if (!regions_[g]) base::fatal("a page group's region is on the faceplate");
    const PixelRect region = *regions_[g];
    Crop crop;
    try {
      crop.pixels.resize(region.w, region.h);
    } catch (const std::bad_alloc&) {
      base::fatal("a page group's region is not empty");
    }
    const PageImage image = pages_->page_image(*group.pages[page], scale_);
    copy_pixels(view_of(*image.image), crop.pixels.pixels(), -region.x, -region.y);
    if (image.provisional) crop.stamp = pages_->generation();
    crops_[g][page] = std::move(crop);
  }
}

std::optional<Rect> Compositor::badge_box() const {
  if (!badge_) return std::nullopt;
  size_t characters = 0;
  base::each_code_point(*badge_, [&](int32_t, size_t, size_t) {
    ++characters;
    return true;
  });
  // Each character is three font pixels plus one of spacing; the last one needs no spacing.
  const float width =
      characters == 0 ? 6.0f : 6.0f + (4.0f * static_cast<float>(characters) - 1.0f) * BADGE_FONT_PIXEL;
  return Rect{BADGE_MARGIN, layout_.size.h - BADGE_MARGIN - BADGE_HEIGHT, width, BADGE_HEIGHT};
}

std::span<const PixelRect> Compositor::render(const Pixels& target, RasterSource& faceplate,
                                              std::span<const ControlState> states) {
  // The caller's side of the contract.
  if (target.width != frame_size_.width || target.height != frame_size_.height) {
    base::fatal("render target must match Compositor::frame_size()");
  }
  if (states.size() != widgets_.size()) base::fatal("one state per control");
  // Nothing to draw is the common frame.
  drawn_.clear();
  prepare();
  if (damage_.empty()) return drawn_;
  // Everything the regions are composed from.
  make_missing_crops();
  const Image& plate = faceplate.faceplate(scale_);
  const std::optional<Rect> badge = badge_box();
  // The pending damage becomes this frame's; the list starts over for the next.
  damage_.take(drawn_);
  // Each rectangle on its own.
  for (const PixelRect& d : drawn_) compose(target, d, plate, states, badge);
  return drawn_;
}

void Compositor::compose(const Pixels& target, const PixelRect& d, const Image& plate,
                         std::span<const ControlState> states, const std::optional<Rect>& badge) {
  // One pixel of margin, so drawing that spills just past a control's rectangle
  // into d is not lost.
  const PixelRect region = clipped(inflated(d, 1), frame_size_);
  if (region.w == 0 || region.h == 0) base::fatal("damage is on the frame");
  const Transform transform =
      Transform::scale_then_translate(scale_, -static_cast<float>(region.x), -static_cast<float>(region.y));

  // The faceplate, which covers the whole region. A rectangle with no room for a margin
  // (the whole frame) is composed in place: a buffer of its own would be a second frame.
  const bool in_place = region == d;
  if (!in_place) region_.reshape(region.w, region.h);
  const Pixels buffer = in_place ? target.sub(region) : region_.pixels();
  copy_pixels(view_of(plate), buffer, -region.x, -region.y);

  // The shown pages.
  for (size_t g = 0; g < regions_.size(); ++g) {
    const std::optional<Crop>& crop = crops_[g][shown_pages_[g]];
    if (!regions_[g] || !crop) continue;
    copy_pixels(view_of(crop->pixels), buffer, regions_[g]->x - region.x, regions_[g]->y - region.y);
  }

  // The controls, first to last.
  for (size_t id = 0; id < layout_.controls.size(); ++id) {
    const Control& c = layout_.controls[id];
    if (!is_shown(c, shown_pages_) || !overlaps(c.rect.to_physical(scale_), region)) continue;
    draw_control(static_cast<ControlId>(id), buffer, region, transform, states[id]);
  }

  // The badge.
  if (badge && overlaps(badge->to_physical(scale_), region)) {
    {
      Canvas canvas(buffer, transform);
      canvas.rounded_rect(*badge, 0.0f);
      canvas.fill(BADGE_BOX);
    }
    draw_pixel_text(buffer, *badge_, BADGE_TEXT, transform, BADGE_MARGIN + 3.0f, badge->y + 3.0f, BADGE_FONT_PIXEL);
  }

  // The overlays, bottom to top, then the top one.
  each_overlay([&](Overlay& overlay) {
    if (overlaps(overlay.rect().to_physical(scale_), region)) overlay.draw(buffer, transform);
  });

  // Only d itself; the margin may differ from what a neighbour region drew there.
  if (in_place) return;
  const PixelRect inside{d.x - region.x, d.y - region.y, d.w, d.h};
  copy_pixels(buffer.sub(inside), target, d.x, d.y);
}

void Compositor::draw_control(ControlId id, const Pixels& buffer, const PixelRect& region, const Transform& transform,
                              const ControlState& state) {
  const Control& c = layout_.controls[id];
  Widget& widget = *widgets_[id];
  const bool fade = state.dimmed && !widget.draws_dimmed();
  PixelRect part{};
  if (fade) {
    const PixelRect covered = intersection(c.rect.to_physical(scale_), region);
    part = PixelRect{covered.x - region.x, covered.y - region.y, covered.w, covered.h};
    saved_.reshape(part.w, part.h);
    copy_pixels(buffer.sub(part), saved_.pixels(), 0, 0);
  }
  widget.draw(buffer, c.rect, transform, state);
  draw_host_marks(buffer, c.rect, transform, state, c.kind.tag == ControlKind::Tag::Knob);
  if (!fade) return;
  const Pixels drawn = buffer.sub(part);
  const Pixels before = saved_.pixels();
  for (uint32_t y = 0; y < drawn.height; ++y) fade_row(drawn.row(y), before.row(y), drawn.width);
}

void Compositor::set_scale(float scale) {
  scale_ = scale;
  // The buffers only grow while drawing; those sized for the old scale go with it.
  region_ = Image();
  saved_ = Image();
  for (auto& pages : crops_) {
    for (std::optional<Crop>& crop : pages) crop.reset();
  }
  frame_size_ = frame_size_for(layout_.size, scale);
  for (size_t g = 0; g < regions_.size(); ++g) {
    const PixelRect region = clipped(layout_.page_groups[g].region.to_physical(scale), frame_size_);
    regions_[g] = region.w > 0 && region.h > 0 ? std::optional(region) : std::nullopt;
  }
  damage_all();
}

void Compositor::show_page(uint16_t group, uint16_t page) {
  if (group >= layout_.page_groups.size()) {
    base::fatal(fmt::format("page group {} is not in the layout ({} page groups)", group, layout_.page_groups.size()));
  }
  const PageGroup& shown = layout_.page_groups[group];
  if (page >= shown.pages.size()) base::fatal(fmt::format("page group {} has no page {}", group, page));
  if (shown_pages_[group] == page) return;
  shown_pages_[group] = page;
  damage_logical(shown.region);
}

void Compositor::set_top(std::unique_ptr<Overlay> top) {
  if (top_) damage_logical(top_->rect());
  if (top) damage_logical(top->rect());
  top_ = std::move(top);
}

void Compositor::push_overlay(std::unique_ptr<Overlay> overlay) {
  damage_logical(overlay->rect());
  overlays_.push_back(std::move(overlay));
}

void Compositor::pop_overlay() {
  if (overlays_.empty()) return;
  const std::unique_ptr<Overlay> popped = std::move(overlays_.back());
  overlays_.pop_back();
  damage_logical(popped->rect());
}

void Compositor::set_overlays(std::vector<std::unique_ptr<Overlay>> overlays) {
  for (const auto& old : overlays_) damage_logical(old->rect());
  for (const auto& overlay : overlays) damage_logical(overlay->rect());
  std::swap(overlays_, overlays);
}

void Compositor::set_badge(std::optional<std::string> badge) {
  if (badge == badge_) return;
  if (const std::optional<Rect> old = badge_box()) damage_logical(*old);
  badge_ = std::move(badge);
  if (const std::optional<Rect> box = badge_box()) damage_logical(*box);
}

}  // namespace orvane::core
