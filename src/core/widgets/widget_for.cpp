/*
 * Chooses a control's widget from its skin and kind. Kinds that share behaviour share a sprite
 * class, and both the missing skin and the kind without a sprite widget end in the same primitive
 * fallback.
 */
#include "core/widgets/widget_for.h"

#include "core/skin.h"
#include "core/widgets/default_widget.h"
#include "core/widgets/sprite_fader.h"
#include "core/widgets/sprite_knob.h"
#include "core/widgets/sprite_switch.h"
#include "core/widgets/sprite_tab.h"

namespace orvane::core {

std::unique_ptr<Widget> widget_for(const Control& control, SkinCache& skins) {
  if (control.skin == nullptr) return default_widget(control.kind);
  const Skin& skin = *control.skin;
  using Tag = ControlKind::Tag;
  switch (control.kind.tag) {
    case Tag::Knob:
      return std::make_unique<SpriteKnob>(skins.get(skin), skin.sweep, skin.step);
    case Tag::Fader:
      return std::make_unique<SpriteFader>(skins.get(skin), false);
    case Tag::Selector:
      // The flag makes a one-layer skin draw ticks instead of a lit slot; faders pass false.
      return std::make_unique<SpriteFader>(skins.get(skin), true);
    case Tag::Toggle:
    case Tag::Button:
    case Tag::Radio:
      return std::make_unique<SpriteSwitch>(skins.get(skin));
    case Tag::Tab:
      return std::make_unique<SpriteTab>(skins.get(skin));
    // A skin on any other kind is ignored here.
    default:
      return default_widget(control.kind);
  }
}

}  // namespace orvane::core
