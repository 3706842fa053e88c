#pragma once
// Keeping the host's preset browser on the preset the editor has loaded.

namespace orvane::clap {

class Clap;

/// Tells the host's preset-load extension which preset is loaded when the editor loaded one
/// since the last call and it has a place the host can name (a user file or a factory key).
void tell_loaded_preset(Clap& clap) noexcept;

}  // namespace orvane::clap
