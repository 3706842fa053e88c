#include "core/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/raster/default_page_images.h"
#include "support/solid_raster.h"

namespace orvane::core {
namespace {

constexpr uint32_t FACEPLATE = argb(255, 40, 80, 120);

// Fills its control's pixels (the same cover as Rect::to_physical) in one colour, or with
// Cairo's anti-aliased rounded rectangle; `value` ≥ 0.5 picks the second colour, so a
// state change shows in the pixels.
class FakeWidget final : public Widget {
 public:
  // `smooth` switches to anti-aliased drawing; `dims_itself` is what draws_dimmed() reports to the
  // compositor.
  FakeWidget(uint32_t off, uint32_t on, bool smooth = false, bool dims_itself = false)
      : off_(off), on_(on), smooth_(smooth), dims_itself_(dims_itself) {}

  void draw(const Pixels& target, const Rect& rect, const Transform& transform, const ControlState& state) override {
    ++draws;
    last_transform = transform;
    last_state = state;
    const uint32_t word = state.value >= 0.5f ? on_ : off_;
    if (smooth_) {
      fill_rounded(target, Rgba::of(red_of(word), green_of(word), blue_of(word), alpha_of(word)), rect, transform);
      return;
    }
    const Point a = transform.apply({rect.x, rect.y});
    const Point b = transform.apply({rect.x + rect.w, rect.y + rect.h});
    // The target may be just a region of the frame, so a control can start left of or above it, or
    // run past its end. Clamping before the unsigned cast keeps the loops inside the target.
    const auto left = std::clamp<int64_t>(static_cast<int64_t>(std::floor(a.x)), 0, target.width);
    const auto right = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(b.x)), 0, target.width);
    const auto top = std::clamp<int64_t>(static_cast<int64_t>(std::floor(a.y)), 0, target.height);
    const auto bottom = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(b.y)), 0, target.height);
    for (int64_t y = top; y < bottom; ++y) {
      for (int64_t x = left; x < right; ++x) target.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) = word;
    }
  }
  bool draws_dimmed() const override { return dims_itself_; }

  int draws = 0;
  Transform last_transform{};
  ControlState last_state{};

 private:
  uint32_t off_;
  uint32_t on_;
  bool smooth_;
  bool dims_itself_;
};

// An overlay painting its rectangle in one colour; `draws` outlives it so tests can count
// after the compositor has dropped it.
class FakeOverlay final : public Overlay {
 public:
  // Without `opaque` the overlay hides nothing, however solid its colour is. `draws` is not owned
  // and may be null.
  FakeOverlay(Rect rect, uint32_t word, std::optional<Rect> opaque = std::nullopt, int* draws = nullptr)
      : rect_(rect), word_(word), opaque_(opaque), draws_(draws) {}

  Rect rect() const override { return rect_; }
  void draw(const Pixels& target, const Transform& transform) override {
    if (draws_ != nullptr) ++*draws_;
    // Both colours are the same, so the default state cannot affect the result, and the overlay
    // gets the widget's rounding and clipping.
    FakeWidget(word_, word_).draw(target, rect_, transform, {});
  }
  std::optional<Rect> opaque() const override { return opaque_; }

 private:
  Rect rect_;
  uint32_t word_;
  std::optional<Rect> opaque_;
  int* draws_;
};

using test_support::SolidRaster;

// Page images in one colour per page asset; the test owns the log and steers the store.
struct PageLog {
  std::map<const Asset*, uint32_t> colours;
  // Handed to the compositor as the store's generation; raising it plays the part of a store whose
  // images have moved on.
  uint64_t generation = 0;
  bool provisional = false;
  std::vector<std::pair<const Asset*, float>> wants;
  // Counts page_image() calls, which shows whether a crop was reused or made again.
  int images = 0;
};

// Keeps a reference to the log, so the log has to outlive the compositor that owns this object.
// The tests declare it before the rig for that reason.
class FakePages final : public PageImages {
 public:
  explicit FakePages(PageLog& log) : log_(log) {}
  uint64_t generation() const override { return log_.generation; }
  void want(const Asset& page, float scale) override { log_.wants.emplace_back(&page, scale); }
  // The result points at the one image this object holds, which the next call resizes and refills.
  // A page without a colour in the log makes at() throw.
  PageImage page_image(const Asset& page, float scale) override {
    ++log_.images;
    const PixelSize pixels = frame_size_for(page.size, scale);
    image_.resize(pixels.width, pixels.height);
    std::ranges::fill(image_.words(), log_.colours.at(&page));
    return PageImage{&image_, log_.provisional};
  }

 private:
  PageLog& log_;
  Image image_;
};

// Without `shown_on` the control belongs to no page and is drawn whichever pages are shown.
constexpr Control control_at(Rect rect, ControlId id, std::optional<ShownOn> shown_on = std::nullopt) {
  return Control{rect, "c", nullptr, ControlKind::of(ControlKind::Tag::Knob), id, shown_on};
}

// Three controls on 100 x 50; the last two overlap, so drawing order shows.
constexpr Control CONTROLS[] = {
    control_at({10, 10, 20, 20}, 0),
    control_at({40, 10, 20, 20}, 1),
    control_at({55, 20, 20, 20}, 2),
};
constexpr Layout LAYOUT{CONTROLS, {}, {100, 50}};

constexpr Asset PAGE_0{Asset::Kind::Embedded, {}, {100, 50}};
constexpr Asset PAGE_1{Asset::Kind::Embedded, {}, {100, 50}};
constexpr const Asset* PAGES[] = {&PAGE_0, &PAGE_1};
// The pages are as large as the layout, but the group covers just its top-right part, x 60 to 100
// and y 0 to 25.
constexpr PageGroup GROUPS[] = {{"tabs", PAGES, {60, 0, 40, 25}}};
// A control on each page, both inside the group's region.
constexpr Control PAGED_CONTROLS[] = {
    control_at({65, 5, 10, 10}, 0, ShownOn{0, 0}),
    control_at({80, 5, 10, 10}, 1, ShownOn{0, 1}),
};
constexpr Layout PAGED_LAYOUT{PAGED_CONTROLS, GROUPS, {100, 50}};

// Bundles a compositor with what a render needs. `widgets` holds plain pointers to objects the
// compositor owns, so they are valid only while it lives.
struct Rig {
  std::vector<FakeWidget*> widgets;
  Compositor compositor;
  SolidRaster raster;
  std::vector<ControlState> states;
  Image frame;

  // Renders into the rig's frame; returns the rectangles drawn.
  std::vector<PixelRect> render() {
    const PixelSize size = compositor.frame_size();
    // Resized only when the size differs: a render redraws just the damage and relies on the rest
    // of the last frame still being there.
    if (frame.width() != size.width || frame.height() != size.height) frame.resize(size.width, size.height);
    const std::span<const PixelRect> drawn = compositor.render(frame.pixels(), raster, states);
    // Copied, because the span is a view of storage this rig does not own.
    return {drawn.begin(), drawn.end()};
  }
};

std::vector<std::unique_ptr<Widget>> solid_widgets(size_t count, std::vector<FakeWidget*>& out, bool smooth = false) {
  std::vector<std::unique_ptr<Widget>> widgets;
  for (size_t i = 0; i < count; ++i) {
    // Shades 60, 120 and 180 tell the controls apart; red means a value below 0.5 and green one
    // from 0.5 up.
    const auto shade = static_cast<uint32_t>(60 * (i + 1));
    auto widget = std::make_unique<FakeWidget>(argb(255, shade, 0, 0), argb(255, 0, shade, 0), smooth);
    // The pointer is noted before ownership moves on; the widget stays at the same address.
    out.push_back(widget.get());
    widgets.push_back(std::move(widget));
  }
  return widgets;
}

Rig rig(const Layout& layout = LAYOUT, std::unique_ptr<PageImages> pages = default_page_images(), bool smooth = false) {
  std::vector<FakeWidget*> fakes;
  auto widgets = solid_widgets(layout.controls.size(), fakes, smooth);
  // All states start at value 0, so the first frame shows the red shades.
  return Rig{fakes, Compositor::with_widgets(layout, std::move(widgets), std::move(pages)),
             SolidRaster(layout.size, FACEPLATE), std::vector<ControlState>(layout.controls.size()), Image()};
}

// A rig whose first frame is drawn, so the next damage starts from nothing.
Rig settled(const Layout& layout = LAYOUT, std::unique_ptr<PageImages> pages = default_page_images()) {
  Rig r = rig(layout, std::move(pages));
  r.render();
  return r;
}

// A snapshot, so it can be compared after the compositor's own list has changed.
std::vector<PixelRect> pending(const Compositor& c) { return {c.pending_damage().begin(), c.pending_damage().end()}; }

TEST(CompositorWithWidgets, StartsAtScaleOneWithTheWholeFrameDamaged) {
  Rig r = rig();
  EXPECT_EQ(r.compositor.scale(), 1.0f);
  EXPECT_EQ(r.compositor.frame_size(), (PixelSize{100, 50}));
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{0, 0, 100, 50}}));
  // A page group starts on its first page without a show_page() call.
  EXPECT_TRUE(std::ranges::equal(settled(PAGED_LAYOUT).compositor.shown_pages(), std::vector<uint16_t>{0}));
}

TEST(CompositorWithWidgetsDeathTest, NeedsOneWidgetPerControl) {
  std::vector<FakeWidget*> fakes;
  EXPECT_DEATH(Compositor::with_widgets(LAYOUT, solid_widgets(2, fakes), default_page_images()), "one widget per control is required");
}

TEST(CompositorSetScale, SizesTheFrameAndDamagesAllOfIt) {
  constexpr Control NONE[] = {control_at({0, 0, 1, 1}, 0)};
  struct Case {
    Size logical;
    float scale;
    PixelSize expected;
  };
  // 1290 x 150 at 1.25 is 1612.5 x 187.5 and becomes 1613 x 188. At 0.001 the size would be 0.1 x
  // 0.05, yet the frame keeps one pixel.
  const Case cases[] = {
      {{1290, 150}, 1.25f, {1613, 188}},
      {{1290, 150}, 2.0f, {2580, 300}},
      {{100, 50}, 0.001f, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.logical.w << "x" << c.logical.h << " at " << c.scale);
    Rig r = settled(Layout{NONE, {}, c.logical});
    r.compositor.set_scale(c.scale);
    EXPECT_EQ(r.compositor.frame_size(), c.expected);
    EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{0, 0, c.expected.width, c.expected.height}}));
  }
}

TEST(CompositorDamage, ClipsToTheFrame) {
  Rig r = settled();
  r.compositor.damage({-10, -10, 20, 20});
  // Starts at x = 100, the first column past the frame, so nothing of it is left to record.
  r.compositor.damage({100, 0, 5, 5});
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{0, 0, 10, 10}}));
}

TEST(CompositorDamageControl, SkipsControlsAnOpaqueOverlayHides) {
  // The opaque area (20, 10, 60, 30) at scale 1 shrinks to (21, 11, 58, 28).
  struct Case {
    const char* what;
    Rect control;
    Rect opaque;
    float scale;
    bool damaged;
  };
  // One pixel is taken off each side of the covered area, and the control must lie wholly in the
  // rest. At 1.5 the control (21, 11, 58, 28) spans 31.5 to 118.5 and 16.5 to 58.5, which grows
  // outward to exactly (31, 16)..(119, 59) and is hidden; starting at 20 it reaches column 30 and
  // is not.
  const Case cases[] = {
      {"well inside", {30, 20, 10, 10}, {20, 10, 60, 30}, 1.0f, false},
      {"exactly the shrunk area", {21, 11, 58, 28}, {20, 10, 60, 30}, 1.0f, false},
      {"touching the outermost left column", {20, 20, 10, 10}, {20, 10, 60, 30}, 1.0f, true},
      {"touching the outermost bottom row", {30, 30, 10, 10}, {20, 10, 60, 30}, 1.0f, true},
      {"partly outside", {70, 20, 20, 10}, {20, 10, 60, 30}, 1.0f, true},
      {"three pixels wide still hides its middle", {11, 11, 1, 1}, {10, 10, 3, 3}, 1.0f, false},
      {"two pixels wide hides nothing", {10, 10, 1, 1}, {10, 10, 2, 2}, 1.0f, true},
      {"at 1.5 the cover is (30, 15)..(120, 60), hiding (31, 16)..(119, 59)", {21, 11, 58, 28}, {20, 10, 60, 30},
       1.5f, false},
      {"at 1.5 a control reaching the cover's edge", {20, 11, 10, 10}, {20, 10, 60, 30}, 1.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Control controls[] = {control_at(c.control, 0)};
    Rig r = rig(Layout{controls, {}, {100, 50}});
    r.compositor.set_scale(c.scale);
    // The overlay's own rectangle is kept apart from its opaque area, which shows that the opaque
    // area alone decides what is hidden.
    r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{0, 0, 1, 1}, 0, c.opaque));
    // Clears the damage from the new scale and the new overlay, so that what is pending next comes
    // from damage_control().
    r.render();
    r.compositor.damage_control(0);
    EXPECT_EQ(pending(r.compositor).size(), c.damaged ? 1u : 0u);
  }
}

TEST(CompositorDamageControl, AsksEveryOverlayAndTheTopOne) {
  Rig r = settled();
  r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{0, 0, 1, 1}, 0));
  // Its opaque area shrinks to 1..49. Control 0 ends at 30 and is hidden; control 1 runs from 40
  // to 60 and is not.
  r.compositor.set_top(std::make_unique<FakeOverlay>(Rect{90, 40, 1, 1}, 0, Rect{0, 0, 50, 50}));
  r.render();
  r.compositor.damage_control(0);
  EXPECT_TRUE(pending(r.compositor).empty());
  r.compositor.damage_control(1);
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{40, 10, 20, 20}}));
}

TEST(CompositorDamageMark, FingerprintsThePendingDamage) {
  Rig r = settled();
  EXPECT_EQ(r.compositor.damage_mark(), (DamageMark{0, 0}));
  r.compositor.damage({1, 2, 3, 4});
  // One rectangle, with x, y, width and height packed 16 bits each from the lowest bits up: 1, 2,
  // 3, 4.
  EXPECT_EQ(r.compositor.damage_mark(), (DamageMark{1, 0x0004000300020001}));
}

TEST(CompositorWillDraw, AnswersForShownControlsUnderDamage) {
  Rig r = settled(PAGED_LAYOUT);
  EXPECT_FALSE(r.compositor.will_draw(0));
  // Touches both controls, at x 65 to 75 and 80 to 90, so the shown page is what separates the
  // answers.
  r.compositor.damage({70, 0, 30, 10});
  EXPECT_TRUE(r.compositor.will_draw(0));
  EXPECT_FALSE(r.compositor.will_draw(1)) << "on the page not shown";
  // The answers change at once, before any render, because the page change damages the group's
  // region.
  r.compositor.show_page(0, 1);
  EXPECT_FALSE(r.compositor.will_draw(0));
  EXPECT_TRUE(r.compositor.will_draw(1));
}

TEST(CompositorPrepare, MergesDamageUnderAnOverlayIntoItsBoundingBox) {
  Rig r = settled();
  r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{10, 10, 80, 30}, 0));
  r.render();
  r.compositor.damage({15, 15, 5, 5});
  r.compositor.damage({60, 20, 5, 5});
  r.compositor.damage({0, 45, 5, 5});
  r.compositor.prepare();
  // The two under the overlay span x 15 to 65 and y 15 to 25, hence (15, 15, 50, 10). The one
  // outside stays as it was, and the merged box comes last.
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{0, 45, 5, 5}, {15, 15, 50, 10}}));
}

TEST(CompositorPrepare, RunsPassesUntilNothingMerges) {
  // The lower overlay meets one rectangle and, once the upper one has merged the two under
  // it, their box as well: only a second pass sees that.
  Rig r = settled();
  r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{40, 0, 10, 40}, 0));
  r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{0, 0, 100, 5}, 0));
  r.render();
  r.compositor.damage({10, 0, 5, 5});
  r.compositor.damage({80, 0, 5, 5});
  r.compositor.damage({42, 30, 5, 5});
  r.compositor.damage({0, 45, 5, 5});
  r.compositor.prepare();
  // The upper overlay joins the first two into (10, 0, 75, 5), which now crosses the lower one at
  // x 40 to 50. Joined with (42, 30, 5, 5) it reaches down to 35. The last rectangle touches
  // neither overlay.
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{0, 45, 5, 5}, {10, 0, 75, 35}}));
}

TEST(CompositorPrepare, MergesNothingWithoutOverlays) {
  Rig r = settled();
  r.compositor.damage({15, 15, 5, 5});
  r.compositor.damage({60, 20, 5, 5});
  r.compositor.prepare();
  EXPECT_EQ(pending(r.compositor).size(), 2u);
}

TEST(CompositorRender, DrawsNothingWithoutDamage) {
  Rig r = rig();
  EXPECT_EQ(r.render(), (std::vector<PixelRect>{{0, 0, 100, 50}}));
  EXPECT_TRUE(r.render().empty());
  EXPECT_TRUE(r.render().empty());
  // The first frame drew the control; the two empty renders must not call it again.
  EXPECT_EQ(r.widgets[0]->draws, 1);
}

TEST(CompositorRenderDeathTest, ChecksTheTargetAndTheStates) {
  Rig r = rig();
  Image small(99, 50);
  // The death check runs the statement in a child process, so the rig is still intact for the
  // second one. Here the target is one column too narrow.
  EXPECT_DEATH(r.compositor.render(small.pixels(), r.raster, r.states),
               "render target must match Compositor::frame_size\\(\\)");
  Image frame(100, 50);
  const std::vector<ControlState> two(2);
  EXPECT_DEATH(r.compositor.render(frame.pixels(), r.raster, two), "one state per control");
}

TEST(CompositorRender, DrawsFaceplateAndControlsInLayoutOrder) {
  Rig r = rig();
  r.render();
  struct Case {
    uint32_t x, y;
    uint32_t expected;
  };
  // Right and bottom edges are exclusive: control 0 covers 10 to 29, and column 30 is faceplate
  // again.
  const Case cases[] = {
      {0, 0, FACEPLATE},
      {10, 10, argb(255, 60, 0, 0)},
      {29, 29, argb(255, 60, 0, 0)},
      {30, 29, FACEPLATE},
      {56, 21, argb(255, 180, 0, 0)},  // the third control is drawn over the second
      {45, 15, argb(255, 120, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(r.frame.at(c.x, c.y), c.expected);
  }
}

// A whole frame has no margin to keep apart, so it is composed in the frame itself: the
// compositor's own buffer only ever holds the damaged parts, never a second frame.
TEST(CompositorRender, ComposesAWholeFrameInPlace) {
  Rig r = rig();
  r.compositor.set_scale(2.0f);
  r.render();
  EXPECT_EQ(r.frame.at(0, 0), FACEPLATE);
  EXPECT_EQ(r.frame.at(20, 20), argb(255, 60, 0, 0));
  EXPECT_EQ(r.compositor.scratch_pixels(), 0u);
  r.compositor.damage({30, 30, 4, 4});
  r.render();
  EXPECT_EQ(r.compositor.scratch_pixels(), 6u * 6u) << "one damaged rectangle and its margin";
}

TEST(CompositorRender, GivesWidgetsTheRegionTransform) {
  Rig r = settled();
  r.compositor.set_scale(2.0f);
  r.render();
  // The earlier frames drew this widget too, so the count is compared with this value and not with
  // zero.
  const int far_draws = r.widgets[1]->draws;
  r.states[0].value = 0.25f;
  // damage() takes frame pixels, not layout units. At scale 2 control 0 covers 20 to 60 and is
  // hit, while control 1 starts at 80.
  r.compositor.damage({30, 30, 4, 4});
  r.render();
  // The region is the damage grown by a pixel: (29, 29, 6, 6).
  EXPECT_EQ(r.widgets[0]->last_transform, Transform::scale_then_translate(2.0f, -29.0f, -29.0f));
  EXPECT_EQ(r.widgets[0]->last_state, r.states[0]);
  EXPECT_EQ(r.widgets[1]->draws, far_draws) << "not in the damaged region";
}

TEST(CompositorRender, RedrawsOnlyTheDamagedControl) {
  // At 1.5 with anti-aliased widgets every state changes but only one control is damaged:
  // the frame must equal a full redraw inside that control's pixels and keep its old
  // pixels everywhere else, even in the margin the compositor composes around them.
  for (ControlId id : {ControlId{0}, ControlId{1}, ControlId{2}}) {
    SCOPED_TRACE(id);
    Rig r = rig(LAYOUT, default_page_images(), true);
    r.compositor.set_scale(1.5f);
    r.render();
    // A copy taken before the states change, used as the expected value outside the damaged
    // control.
    const Image before = r.frame;
    for (ControlState& state : r.states) state.value = 1.0f;
    r.compositor.damage_control(id);
    const PixelRect pixels = CONTROLS[id].rect.to_physical(1.5f);
    // Just the control's pixels are reported as drawn, without the margin around them.
    EXPECT_EQ(r.render(), std::vector<PixelRect>{pixels});

    // The reference: a second rig with the same states whose first render draws the whole frame.
    // Controls 1 and 2 overlap, so redrawing one must also show the other's new state inside its
    // pixels, as happens here.
    Rig full = rig(LAYOUT, default_page_images(), true);
    full.compositor.set_scale(1.5f);
    full.states = r.states;
    full.render();
    size_t changed = 0;
    for (uint32_t y = 0; y < r.frame.height(); ++y) {
      for (uint32_t x = 0; x < r.frame.width(); ++x) {
        const bool inside = contains(pixels, PixelRect{static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1});
        ASSERT_EQ(r.frame.at(x, y), inside ? full.frame.at(x, y) : before.at(x, y))
            << "(" << x << ", " << y << ")";
        changed += r.frame.at(x, y) != before.at(x, y);
      }
    }
    // Keeps the test from passing on a render that changed nothing.
    EXPECT_GT(changed, 0u);
  }
}

TEST(CompositorRender, FadesADimmedControlOverWhatIsBeneath) {
  // (widget · 102 + faceplate · 154 + 128) >> 8 per byte: red 200 over 40 gives 104,
  // green 100 over 80 gives 88, blue 0 over 120 gives 72, alpha stays 255.
  constexpr uint32_t PAINT = argb(255, 200, 100, 0);
  constexpr uint32_t FADED = argb(255, 104, 88, 72);
  const Control controls[] = {control_at({10, 10, 10, 10}, 0), control_at({30, 10, 10, 10}, 1)};
  std::vector<std::unique_ptr<Widget>> widgets;
  widgets.push_back(std::make_unique<FakeWidget>(PAINT, PAINT));
  widgets.push_back(std::make_unique<FakeWidget>(PAINT, PAINT, false, true));
  const Layout layout{controls, {}, {50, 30}};
  Compositor compositor = Compositor::with_widgets(layout, std::move(widgets), default_page_images());
  SolidRaster raster(layout.size, FACEPLATE);
  std::vector<ControlState> states(2);
  states[0].dimmed = states[1].dimmed = true;
  Image frame(50, 30);
  compositor.render(frame.pixels(), raster, states);
  struct Case {
    const char* what;
    uint32_t x, y;
    uint32_t expected;
  };
  const Case cases[] = {
      {"dimmed by the compositor", 10, 10, FADED},
      {"its far corner", 19, 19, FADED},
      {"beside it", 20, 10, FACEPLATE},
      {"a widget that dims itself", 35, 15, PAINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(frame.at(c.x, c.y), c.expected);
  }
}

TEST(CompositorRender, DrawsOverlaysBottomToTopThenTheTopOne) {
  // Both counters are declared before the rig, so they outlive the overlays that write to them.
  int lower_draws = 0;
  int far_draws = 0;
  Rig r = settled();
  r.compositor.push_overlay(
      std::make_unique<FakeOverlay>(Rect{0, 0, 30, 30}, argb(255, 1, 1, 1), std::nullopt, &lower_draws));
  r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{20, 20, 30, 30}, argb(255, 2, 2, 2)));
  r.compositor.push_overlay(
      std::make_unique<FakeOverlay>(Rect{90, 0, 10, 10}, argb(255, 4, 4, 4), std::nullopt, &far_draws));
  r.compositor.set_top(std::make_unique<FakeOverlay>(Rect{25, 25, 2, 2}, argb(255, 3, 3, 3)));
  r.render();
  // Reaches the two lower overlays and the top one but not the one at x = 90, which is why that
  // one stays at a single draw.
  r.compositor.damage({0, 0, 40, 40});
  r.render();
  EXPECT_EQ(r.frame.at(5, 5), argb(255, 1, 1, 1));
  EXPECT_EQ(r.frame.at(22, 22), argb(255, 2, 2, 2));
  EXPECT_EQ(r.frame.at(25, 25), argb(255, 3, 3, 3));
  EXPECT_EQ(lower_draws, 2);
  EXPECT_EQ(far_draws, 1) << "drawn only where its own damage was";
}

TEST(CompositorOverlays, DamageWhereTheyCameAndWent) {
  Rig r = settled();
  r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{1, 1, 2, 2}, 0));
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{1, 1, 2, 2}}));
  r.render();
  r.compositor.pop_overlay();
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{1, 1, 2, 2}}));
  r.render();
  // The stack is already empty here.
  r.compositor.pop_overlay();
  EXPECT_TRUE(pending(r.compositor).empty()) << "an empty stack is left alone";

  r.compositor.push_overlay(std::make_unique<FakeOverlay>(Rect{1, 1, 2, 2}, 0));
  r.render();
  std::vector<std::unique_ptr<Overlay>> next;
  next.push_back(std::make_unique<FakeOverlay>(Rect{10, 10, 2, 2}, 0));
  next.push_back(std::make_unique<FakeOverlay>(Rect{20, 10, 2, 2}, 0));
  // Replaces the whole stack: damage is recorded first where the old overlay was, then for the new
  // ones from bottom to top.
  r.compositor.set_overlays(std::move(next));
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{1, 1, 2, 2}, {10, 10, 2, 2}, {20, 10, 2, 2}}));
  r.render();

  r.compositor.set_top(std::make_unique<FakeOverlay>(Rect{30, 30, 2, 2}, 0));
  r.render();
  // Replacing the top overlay damages both places, the old one first; passing null below leaves
  // just the old place to redraw.
  r.compositor.set_top(std::make_unique<FakeOverlay>(Rect{40, 30, 2, 2}, 0));
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{30, 30, 2, 2}, {40, 30, 2, 2}}));
  r.render();
  r.compositor.set_top(nullptr);
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{40, 30, 2, 2}}));
}

TEST(CompositorSetBadge, DamagesItsBoxOnlyWhenTheTextChanges) {
  // On a 50-unit-high layout the box is (4, 32.5, 6 + (4n − 1) · 1.5, 13.5).
  Rig r = settled();
  r.compositor.set_badge(std::nullopt);
  EXPECT_TRUE(pending(r.compositor).empty());
  r.compositor.set_badge("v0.3");
  // Four characters give a width of 6 + 15 · 1.5 = 28.5, so the box runs from 4 to 32.5 and from
  // 32.5 to 46. Grown outward to whole pixels that is 4 to 33 and 32 to 46.
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{4, 32, 29, 14}}));
  r.render();
  r.compositor.set_badge("v0.3");
  EXPECT_TRUE(pending(r.compositor).empty());
  r.compositor.set_badge("v0.31");
  // The width is now 34.5, ending at 38.5, so 35 columns. One rectangle is enough because both
  // boxes start at the same corner.
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{4, 32, 35, 14}})) << "the new box covers the old";
  r.render();
  r.compositor.set_badge("");
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{4, 32, 35, 14}}));
  r.render();
  r.compositor.set_badge("\xC3\xA9");
  // The width follows characters, not bytes: 6 + 3 · 1.5 = 10.5 ends at 14.5 and gives 11 columns.
  // Counting bytes would give a wider box.
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{4, 32, 11, 14}})) << "one character, two bytes";
  r.render();
  r.compositor.set_badge(std::nullopt);
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{4, 32, 11, 14}}));
}

TEST(CompositorRender, DrawsTheBadgeBoxAndItsText) {
  struct Case {
    float scale;
    uint32_t glyph_x, glyph_y;  // the top-left square of "v"
    uint32_t box_x, box_y;      // inside the box, off every glyph
  };
  // At scale 2 the box starts at (8, 65), so (10, 68) is inside it but still above and left of the
  // first glyph square at (14, 71).
  const Case cases[] = {
      {1.0f, 7, 36, 5, 34},
      {2.0f, 14, 71, 10, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Rig r = settled();
    r.compositor.set_scale(c.scale);
    r.compositor.set_badge("v1");
    r.render();
    EXPECT_EQ(r.frame.at(c.glyph_x, c.glyph_y), argb(255, 230, 230, 230));
    const uint32_t shaded = r.frame.at(c.box_x, c.box_y);
    // 200/255 black over the faceplate keeps 55/255 of it.
    EXPECT_EQ(alpha_of(shaded), 255u);
    // About 8.6 for red and 25.9 for blue; the tolerance of 1 leaves room for rounding in the
    // blend.
    EXPECT_NEAR(red_of(shaded), 40 * 55 / 255.0, 1.0);
    EXPECT_NEAR(blue_of(shaded), 120 * 55 / 255.0, 1.0);
    EXPECT_EQ(r.frame.at(c.box_x, 2), FACEPLATE);
  }
}

TEST(CompositorShowPage, DamagesTheRegionOnlyWhenThePageChanges) {
  PageLog log;
  log.colours = {{&PAGE_0, argb(255, 0, 0, 200)}, {&PAGE_1, argb(255, 0, 200, 0)}};
  Rig r = settled(PAGED_LAYOUT, std::make_unique<FakePages>(log));
  // Page 0 is already shown, so this must cost no redraw.
  r.compositor.show_page(0, 0);
  EXPECT_TRUE(pending(r.compositor).empty());
  r.compositor.show_page(0, 1);
  // The whole region, once: the controls on the pages lie inside it and add no rectangles of their
  // own.
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{60, 0, 40, 25}}));
  EXPECT_TRUE(std::ranges::equal(r.compositor.shown_pages(), std::vector<uint16_t>{1}));
}

TEST(CompositorShowPageDeathTest, StopsOnAPageTheGroupDoesNotHave) {
  Rig r = settled(PAGED_LAYOUT);
  // The group has pages 0 and 1, so 2 is the first index past its end, as group 1 is for the
  // layout.
  EXPECT_DEATH(r.compositor.show_page(0, 2), "page group 0 has no page 2");
  EXPECT_DEATH(r.compositor.show_page(1, 0), "page group 1 is not in the layout \\(1 page groups\\)");
}

TEST(CompositorRender, DrawsTheShownPageInsideItsRegion) {
  PageLog log;
  log.colours = {{&PAGE_0, argb(255, 0, 0, 200)}, {&PAGE_1, argb(255, 0, 200, 0)}};
  Rig r = rig(PAGED_LAYOUT, std::make_unique<FakePages>(log));
  r.compositor.set_scale(2.0f);
  r.render();
  // Both pages are announced, including the hidden one, and at scale 2 alone: nothing was asked
  // for at scale 1 before the first render.
  EXPECT_EQ(log.wants, (std::vector<std::pair<const Asset*, float>>{{&PAGE_0, 2.0f}, {&PAGE_1, 2.0f}}));
  struct Case {
    const char* what;
    uint32_t x, y;
    uint32_t expected;
  };
  // At scale 2 the region is x 120 to 200 and y 0 to 50, so 119 and row 50 are the first pixels
  // outside it.
  const Case page_0[] = {
      {"region's corner", 120, 0, argb(255, 0, 0, 200)},
      {"just left of it", 119, 0, FACEPLATE},
      {"just below it", 120, 50, FACEPLATE},
      {"the control on page 0 over it", 135, 15, argb(255, 60, 0, 0)},
      {"where page 1's control would be", 165, 15, argb(255, 0, 0, 200)},
  };
  for (const Case& c : page_0) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.frame.at(c.x, c.y), c.expected);
  }
  r.compositor.show_page(0, 1);
  r.render();
  EXPECT_EQ(r.frame.at(120, 0), argb(255, 0, 200, 0));
  // The control of page 0 is gone from here and the new page shows through.
  EXPECT_EQ(r.frame.at(135, 15), argb(255, 0, 200, 0));
  EXPECT_EQ(r.frame.at(165, 15), argb(255, 120, 0, 0));
  // One image per page so far, made when that page was first drawn.
  EXPECT_EQ(log.images, 2);
  r.compositor.show_page(0, 0);
  r.render();
  EXPECT_EQ(log.images, 2) << "the crop of page 0 is kept";
  r.compositor.set_scale(1.0f);
  r.render();
  // Only the shown page is made again; page 1 gets no crop at the new scale here.
  EXPECT_EQ(log.images, 3) << "a new scale needs new crops";
}

TEST(CompositorPrepare, RemakesProvisionalCropsWhenTheStoreMovesOn) {
  PageLog log;
  log.colours = {{&PAGE_0, argb(255, 0, 0, 200)}, {&PAGE_1, argb(255, 0, 200, 0)}};
  log.provisional = true;
  log.generation = 7;
  Rig r = settled(PAGED_LAYOUT, std::make_unique<FakePages>(log));
  r.compositor.prepare();
  // A provisional crop is not remade on every prepare(); it waits for the generation to differ
  // from 7.
  EXPECT_TRUE(pending(r.compositor).empty()) << "the same generation keeps the crop";
  log.generation = 8;
  log.provisional = false;
  // A new colour proves that the redrawn pixels come from a fresh image and not from the old crop.
  log.colours[&PAGE_0] = argb(255, 9, 9, 9);
  r.compositor.prepare();
  EXPECT_EQ(pending(r.compositor), (std::vector<PixelRect>{{60, 0, 40, 25}}));
  r.render();
  // One image for the first frame and one for the replacement.
  EXPECT_EQ(log.images, 2);
  EXPECT_EQ(r.frame.at(60, 24), argb(255, 9, 9, 9));
  log.generation = 9;
  r.compositor.prepare();
  // The crop made at generation 8 was not provisional, so generation 9 does not affect it.
  EXPECT_TRUE(pending(r.compositor).empty()) << "a final crop never goes stale";
}

TEST(CompositorRenderDeathTest, StopsOnAPageRegionOffTheFaceplate) {
  constexpr PageGroup OFF[] = {{"tabs", PAGES, {200, 0, 10, 10}}};
  const Control controls[] = {control_at({0, 0, 1, 1}, 0)};
  // rig() and not settled(): the region is checked while rendering, so a first render here would
  // stop the test itself outside the death check.
  Rig r = rig(Layout{controls, OFF, {100, 50}});
  Image frame(100, 50);
  EXPECT_DEATH(r.compositor.render(frame.pixels(), r.raster, r.states), "a page group's region is on the faceplate");
}

}  // namespace
}  // namespace orvane::core
