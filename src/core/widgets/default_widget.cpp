/*
 * Turns a control kind's tag into a newly allocated, default-constructed widget that the caller
 * owns, and checks at compile time that the palettes agree on the accent colour.
 */
#include "core/widgets/default_widget.h"

#include "base/fatal.h"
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

namespace orvane::core {

// The palette has one accent: whatever shows a value lit shows it in the same orange.
static_assert(Fader::COLOURS.value == Knob::COLOURS.value && Selector::COLOURS.accent == Knob::COLOURS.value &&
              Bat::COLOURS.lever_pressed == Knob::COLOURS.value && Lamp::COLOURS.on == Knob::COLOURS.value &&
              Tab::COLOURS.lamp_on == Knob::COLOURS.value);

std::unique_ptr<Widget> default_widget(const ControlKind& kind) {
  using Tag = ControlKind::Tag;
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a tag without a case.
  switch (kind.tag) {
    case Tag::Knob:
      return std::make_unique<Knob>();
    case Tag::Fader:
      return std::make_unique<Fader>();
    case Tag::Selector:
      return std::make_unique<Selector>();
    case Tag::Toggle:
      return std::make_unique<Bat>();
    // Both kinds are simply on or off, which Lamp decides at value 0.5.
    case Tag::Button:
    case Tag::Radio:
      return std::make_unique<Lamp>();
    case Tag::Dropdown:
    case Tag::Preset:
      return std::make_unique<Field>();
    case Tag::Action:
      return std::make_unique<Push>();
    case Tag::Tab:
      return std::make_unique<Tab>();
    case Tag::Scope:
      return std::make_unique<Scope>();
    case Tag::Meter:
      return std::make_unique<Meter>();
    // Returning a widget that paints nothing spares the caller a null case.
    case Tag::Canvas:
      return std::make_unique<Blank>();
  }
  // Each case returns, so only a tag value that no case names gets here.
  base::fatal("default_widget: a ControlKind tag outside the table; add its widget to default_widget");
}

}  // namespace orvane::core
