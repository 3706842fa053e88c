#pragma once
// The sounds Ostrel ships with, compiled into the plug-in. They show the browser's factory
// places something to pick on a first run, and are never written into the user's directory.

#include <array>

#include "model/preset.h"

namespace ostrel {

/// The factory presets, grouped by category in the order the browser lists them.
extern const std::array<orvane::model::FactoryPreset, 20> FACTORY_PRESETS;

}  // namespace ostrel
