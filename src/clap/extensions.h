#pragma once
// The extension tables the shell offers; get_extension hands out exactly these.

#include "clap/abi/ext/audio_ports.h"
#include "clap/abi/ext/context_menu.h"
#include "clap/abi/ext/gui.h"
#include "clap/abi/ext/latency.h"
#include "clap/abi/ext/note_ports.h"
#include "clap/abi/ext/param_indication.h"
#include "clap/abi/ext/params.h"
#include "clap/abi/ext/preset_load.h"
#include "clap/abi/ext/remote_controls.h"
#include "clap/abi/ext/state.h"
#include "clap/abi/ext/state_context.h"
#include "clap/abi/ext/timer_support.h"

namespace orvane::clap {

/// "clap.params": the parameter table, values, text conversion and flush.
const abi::clap_plugin_params* params_extension() noexcept;
/// "clap.audio-ports": one stereo main port each way.
const abi::clap_plugin_audio_ports* audio_ports_extension() noexcept;
/// "clap.note-ports": none.
const abi::clap_plugin_note_ports* note_ports_extension() noexcept;
/// "clap.latency": always zero.
const abi::clap_plugin_latency* latency_extension() noexcept;
/// "clap.state": values, zoom and editor record in the host's project.
const abi::clap_plugin_state* state_extension() noexcept;
/// "clap.state-context": the same blob, without the editor's view when kept as a preset.
const abi::clap_plugin_state_context* state_context_extension() noexcept;
/// "clap.remote-controls": the product's controller pages.
const abi::clap_plugin_remote_controls* remote_controls_extension() noexcept;
/// "clap.preset-load": presets a host's browser found, by file or factory key.
const abi::clap_plugin_preset_load* preset_load_extension() noexcept;
/// "clap.param-indication": the host's mapping and automation colours on the controls.
const abi::clap_plugin_param_indication* param_indication_extension() noexcept;
/// "clap.gui": the editor embedded in the host's X11 window.
const abi::clap_plugin_gui* gui_extension() noexcept;
/// "clap.timer-support": the host timer that drives the editor on the main thread.
const abi::clap_plugin_timer_support* timer_extension() noexcept;
/// "clap.context-menu/1": the editor's menu items in the host's own menus.
const abi::clap_plugin_context_menu* context_menu_extension() noexcept;
/// The host's context-menu table under the current id or the draft's; null without one.
const abi::clap_host_context_menu* host_context_menu(const abi::clap_host* host) noexcept;

}  // namespace orvane::clap
