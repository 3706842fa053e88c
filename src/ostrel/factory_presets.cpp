#include "ostrel/factory_presets.h"

namespace ostrel {

using orvane::model::FactoryPreset;

// Each text carries the product and version it was made with, as a saved preset would,
// and a line for every parameter, so a sound never depends on a later default.
constexpr std::array<FactoryPreset, 20> FACTORY_PRESETS{{
    {"Subtle", "Warm Grit", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Warm Grit
category = Subtle
author = Quenby Labs
comment = Twelve bits with a gentle curve: thickens without sounding broken.
p1 = 2  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0.15  # Gamma
p4 = 12  # Bit Depth
p5 = 20  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 60  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Subtle", "Tape Dust", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Tape Dust
category = Subtle
author = Quenby Labs
comment = A faint, softened grain under the dry signal.
p1 = 0  # Gain
p2 = 0  # Auto Gain: Off
p3 = -0.1  # Gamma
p4 = 10  # Bit Depth
p5 = 35  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 45  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Subtle", "Soft Edge", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Soft Edge
category = Subtle
author = Quenby Labs
comment = Eight smoothed bits riding the level, blended low.
p1 = 0  # Gain
p2 = 1  # Auto Gain: On
p3 = 0  # Gamma
p4 = 8  # Bit Depth
p5 = 60  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 35  # Mix
p8 = 2  # Stereo: Linked
p9 = 300  # Decay
p10 = 1  # Detect: Range
)"},
    {"Subtle", "Glue", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Glue
category = Subtle
author = Quenby Labs
comment = Level-following grit that sits behind a bus.
p1 = 0  # Gain
p2 = 1  # Auto Gain: On
p3 = 0.05  # Gamma
p4 = 11  # Bit Depth
p5 = 15  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 50  # Mix
p8 = 2  # Stereo: Linked
p9 = 80  # Decay
p10 = 0  # Detect: Peak
)"},
    {"Subtle", "Air Crush", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Air Crush
category = Subtle
author = Quenby Labs
comment = A brightening crunch mixed in as a quarter.
p1 = 0  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0.3  # Gamma
p4 = 9  # Bit Depth
p5 = 10  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 25  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Lo-Fi", "Sampler 8", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Sampler 8
category = Lo-Fi
author = Quenby Labs
comment = The plain eight-bit sampler sound.
p1 = 0  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0  # Gamma
p4 = 8  # Bit Depth
p5 = 15  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 100  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Lo-Fi", "Cassette Club", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Cassette Club
category = Lo-Fi
author = Quenby Labs
comment = Rounded seven bits that follow the music's level.
p1 = 0  # Gain
p2 = 1  # Auto Gain: On
p3 = 0.2  # Gamma
p4 = 7  # Bit Depth
p5 = 45  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 80  # Mix
p8 = 2  # Stereo: Linked
p9 = 200  # Decay
p10 = 1  # Detect: Range
)"},
    {"Lo-Fi", "Old Console", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Old Console
category = Lo-Fi
author = Quenby Labs
comment = Lopsided six bits pushed a little hot.
p1 = 4  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0.4  # Gamma
p4 = 6  # Bit Depth
p5 = 5  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 70  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Lo-Fi", "Phone Line", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Phone Line
category = Lo-Fi
author = Quenby Labs
comment = Narrow, muffled and mono.
p1 = 6  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0  # Gamma
p4 = 5  # Bit Depth
p5 = 70  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 100  # Mix
p8 = 0  # Stereo: Mono
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Lo-Fi", "Dusty Keys", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Dusty Keys
category = Lo-Fi
author = Quenby Labs
comment = Softened crunch for keys and pads, each side on its own.
p1 = 0  # Gain
p2 = 0  # Auto Gain: Off
p3 = -0.3  # Gamma
p4 = 6  # Bit Depth
p5 = 30  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 65  # Mix
p8 = 1  # Stereo: Separate
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Drums", "Snare Bite", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Snare Bite
category = Drums
author = Quenby Labs
comment = Fast level tracking so every hit crunches the same.
p1 = 0  # Gain
p2 = 1  # Auto Gain: On
p3 = 0.25  # Gamma
p4 = 5  # Bit Depth
p5 = 0  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 70  # Mix
p8 = 2  # Stereo: Linked
p9 = 40  # Decay
p10 = 0  # Detect: Peak
)"},
    {"Drums", "Kick Thump", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Kick Thump
category = Drums
author = Quenby Labs
comment = A heavy low curve that leaves the attack whole.
p1 = 0  # Gain
p2 = 1  # Auto Gain: On
p3 = -0.4  # Gamma
p4 = 6  # Bit Depth
p5 = 25  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 60  # Mix
p8 = 2  # Stereo: Linked
p9 = 150  # Decay
p10 = 1  # Detect: Range
)"},
    {"Drums", "Room Smash", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Room Smash
category = Drums
author = Quenby Labs
comment = Three bits on a slow follower: the room explodes between hits.
p1 = 0  # Gain
p2 = 1  # Auto Gain: On
p3 = 0  # Gamma
p4 = 3  # Bit Depth
p5 = 0  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 50  # Mix
p8 = 2  # Stereo: Linked
p9 = 500  # Decay
p10 = 1  # Detect: Range
)"},
    {"Drums", "Hat Sizzle", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Hat Sizzle
category = Drums
author = Quenby Labs
comment = Bright, wide fizz for hats and cymbals.
p1 = 0  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0.6  # Gamma
p4 = 4  # Bit Depth
p5 = 0  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 40  # Mix
p8 = 1  # Stereo: Separate
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Drums", "Break Crunch", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Break Crunch
category = Drums
author = Quenby Labs
comment = A driven, even crunch for sampled breaks.
p1 = 8  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0  # Gamma
p4 = 5  # Bit Depth
p5 = 10  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 85  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Extreme", "Two Bit", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Two Bit
category = Extreme
author = Quenby Labs
comment = Four levels, nothing more.
p1 = 0  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0  # Gamma
p4 = 2  # Bit Depth
p5 = 0  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 100  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Extreme", "One Bit Fuzz", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = One Bit Fuzz
category = Extreme
author = Quenby Labs
comment = Driven into a single bit: a square-wave fuzz.
p1 = 12  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0  # Gamma
p4 = 1  # Bit Depth
p5 = 0  # Smoothing
p6 = 1  # Crush Mode: Symmetric
p7 = 100  # Mix
p8 = 2  # Stereo: Linked
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Extreme", "Broken Radio", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Broken Radio
category = Extreme
author = Quenby Labs
comment = A smeared, mono, barely-there signal.
p1 = 0  # Gain
p2 = 0  # Auto Gain: Off
p3 = 0.8  # Gamma
p4 = 2.5  # Bit Depth
p5 = 85  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 100  # Mix
p8 = 0  # Stereo: Mono
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
    {"Extreme", "Gated Wreck", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Gated Wreck
category = Extreme
author = Quenby Labs
comment = A peak follower so fast the crush chops the sound apart.
p1 = 0  # Gain
p2 = 1  # Auto Gain: On
p3 = -0.7  # Gamma
p4 = 1.5  # Bit Depth
p5 = 0  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 100  # Mix
p8 = 2  # Stereo: Linked
p9 = 5  # Decay
p10 = 0  # Detect: Peak
)"},
    {"Extreme", "Shatter", R"(# orvane preset
format = 1
product = Ostrel
version = 0.3.1
name = Shatter
category = Extreme
author = Quenby Labs
comment = Full drive, the steepest curve, each side broken on its own.
p1 = 20  # Gain
p2 = 0  # Auto Gain: Off
p3 = 1  # Gamma
p4 = 3  # Bit Depth
p5 = 0  # Smoothing
p6 = 0  # Crush Mode: Asymmetric
p7 = 100  # Mix
p8 = 1  # Stereo: Separate
p9 = 115  # Decay
p10 = 1  # Detect: Range
)"},
}};

}  // namespace ostrel
