#include "core/widgets/default_widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "core/widgets/bat.h"
#include "core/widgets/blank.h"
#include "core/widgets/fader.h"
#include "core/widgets/field.h"
#include "core/widgets/knob.h"
#include "core/widgets/lamp.h"
#include "core/widgets/meter.h"
#include "core/widgets/push.h"
#include "core/widgets/scope.h"
#include "core/widgets/selector.h"
#include "core/widgets/tab.h"
#include "support/widget_render.h"

namespace orvane::core {
namespace {

using Tag = ControlKind::Tag;

struct KindCase {
  ControlKind kind;
  std::type_index widget;
  // How far (logical units) the widget may paint beyond its rectangle.
  float spill;
};

const KindCase KINDS[] = {
    {ControlKind::of(Tag::Knob), typeid(Knob), 0},
    {ControlKind::of(Tag::Fader), typeid(Fader), 0},
    {ControlKind::of(Tag::Selector), typeid(Selector), 0},
    {ControlKind::of(Tag::Toggle), typeid(Bat), 0},
    {ControlKind::of(Tag::Button), typeid(Lamp), 0},
    {ControlKind::of(Tag::Dropdown), typeid(Field), 0},
    {ControlKind::of(Tag::Preset), typeid(Field), 0},
    {ControlKind::of(Tag::Action), typeid(Push), 0},
    // The trace's round caps reach half a line width past the ends.
    {ControlKind::of(Tag::Scope), typeid(Scope), 0.5f},
    {ControlKind::of(Tag::Meter), typeid(Meter), 0},
    {ControlKind::of(Tag::Canvas), typeid(Blank), 0},
    {ControlKind::radio(2, "mode"), typeid(Lamp), 0},
    // The tab's outline is centred on its edge.
    {ControlKind::tab(1, "pages"), typeid(Tab), 0.5f},
};

TEST(DefaultWidget, PicksThePrimitiveWidgetOfEachKind) {
  for (const KindCase& c : KINDS) {
    SCOPED_TRACE(c.kind.name());
    const std::unique_ptr<Widget> widget = default_widget(c.kind);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(std::type_index(typeid(*widget)), c.widget);
    EXPECT_FALSE(widget->draws_dimmed());
  }
}

TEST(DefaultWidget, EveryPrimitiveWidgetPaintsInsideItsRectangle) {
  const Rect rects[] = {{10, 20, 64, 64}, {5.5f, 3.25f, 31, 90}, {0.75f, 0, 120, 20.5f}};
  const ControlState states[] = {
      {.value = 0.0f},
      {.value = 1.0f, .origin = 0.5f, .steps = 3, .hovered = true},
      {.value = 0.5f, .steps = 5, .pressed = true, .selected = true},
  };
  for (const KindCase& c : KINDS) {
    const std::unique_ptr<Widget> widget = default_widget(c.kind);
    for (float scale : {1.0f, 1.5f, 2.0f}) {
      for (const Rect& rect : rects) {
        // A tab's lamp sits 0.54 h in from its right end: a tab narrower than that is not one.
        if (c.kind.tag == Tag::Tab && rect.w < 0.54f * rect.h) continue;
        for (const ControlState& state : states) {
          SCOPED_TRACE(testing::Message() << c.kind.name() << " at scale " << scale << " in (" << rect.x << ", "
                                          << rect.y << ", " << rect.w << ", " << rect.h << ") value "
                                          << state.value);
          const Rendered r = render(*widget, rect, scale, state);
          const PixelRect allowed = Rect{rect.x - c.spill, rect.y - c.spill, rect.w + 2 * c.spill,
                                         rect.h + 2 * c.spill}
                                        .to_physical(scale);
          for (uint32_t py = 0; py < r.image.height(); ++py) {
            for (uint32_t px = 0; px < r.image.width(); ++px) {
              const int64_t x = int64_t{px} + r.left, y = int64_t{py} + r.top;
              const bool inside = x >= allowed.x && x < allowed.x + int64_t{allowed.w} && y >= allowed.y &&
                                  y < allowed.y + int64_t{allowed.h};
              if (!inside) {
                ASSERT_EQ(r.image.at(px, py), 0u) << "pixel (" << x << ", " << y << ")";
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvane::core
