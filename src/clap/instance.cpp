#include "clap/instance.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "clap/abi/ext/params.h"
#include "clap/extensions.h"
#include "clap/host_extension.h"
#include "clap/main_call.h"
#include "clap/preset_load.h"
#include "clap/report.h"
#include "shell/editor_parts.h"

namespace orvane::clap {
namespace {

constexpr const char* INVALID_TABLE = "invalid parameter table (details on stderr)";

bool same_id(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

std::optional<base::RefCell<editor::EditorState>::RefMut> MainThread::pumped_editor() {
  auto state = editor.try_borrow_mut();
  if (state) (*state)->pump();
  return state;
}

void MainThread::request_flush_if_wanted() noexcept {
  auto state = editor.try_borrow_mut();
  if (!state || !(*state)->take_flush_wanted()) return;
  if (shared->processing.load(std::memory_order_relaxed) != 0) return;  // process picks the edits up
  const auto* params = host_extension<abi::clap_host_params>(host);
  if (params != nullptr && params->request_flush != nullptr) params->request_flush(host);
}

Clap::Clap(const shell::OrvanePlugin& product, const abi::clap_plugin_descriptor* desc, const abi::clap_host* host)
    : plugin_{desc,     this,           &init,    &destroy, &activate,      &deactivate,
              &start_processing, &stop_processing, &reset, &process, &get_extension, &on_main_thread},
      product_(product),
      host_(host) {}

const abi::clap_plugin* Clap::create(const shell::OrvanePlugin& product, const abi::clap_plugin_descriptor* desc,
                                     const abi::clap_host* host) noexcept {
  try {
    return &(new Clap(product, desc, host))->plugin_;
  } catch (...) {
    return nullptr;
  }
}

Clap* Clap::from(const abi::clap_plugin* plugin) noexcept {
  return plugin == nullptr ? nullptr : static_cast<Clap*>(plugin->plugin_data);
}

void Clap::report_pending() noexcept {
  if (shared_ == nullptr) return;
  if (const char* text = shared_->pending_error.exchange(nullptr, std::memory_order_acquire)) {
    report_error(host_, text);
  }
}

std::expected<void, std::string> Clap::build() noexcept {
  try {
    // Step 1: the id table; a broken table is a product defect, detailed on stderr.
    auto ids = shell::ParamIds::build(table());
    if (!ids) {
      report_detail(product_.id(), ids.error());
      return std::unexpected(INVALID_TABLE);
    }
    auto shared = std::make_unique<Shared>();
    shared->params = std::move(*ids);
    shared->modulation = std::vector<std::atomic<float>>(table().size());

    // Step 2: the product's editor over a fresh bridge, whose audio end the link holds.
    auto parts = shell::build_editor(product_);

    // Step 3: the state in its cell, the link on the main thread until activation.
    auto main = std::make_unique<MainThread>(host_, *shared, std::move(parts.editor), std::move(parts.link));

    shared_ = std::move(shared);
    main_ = std::move(main);
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string("could not initialise: ") + e.what());
  }
}

bool Clap::init(const abi::clap_plugin* plugin) noexcept {
  return on_main(plugin, "clap_plugin.init", Needs::Instance, false, [](Clap& self) {
    if (self.main_ != nullptr) {
      report_warning(self.host_, "clap_plugin.init called twice");
      return false;
    }
    return reported(self, self.build());
  });
}

void Clap::destroy(const abi::clap_plugin* plugin) noexcept {
  Clap* self = from(plugin);
  if (self == nullptr) return;
  // The processor first: it refers to Shared. A host that never closed the editor still
  // gets its timer back and the window's gestures ended.
  self->processor_.reset();
  if (self->main_ != nullptr) self->main_->close_gui();
  self->main_.reset();
  self->shared_.reset();
  delete self;
}

std::expected<void, std::string> Clap::start(double sample_rate) noexcept {
  if (!main_->link) return std::unexpected("activated twice");
  if (!(sample_rate > 0.0) || !std::isfinite(sample_rate)) return std::unexpected("invalid sample rate");
  try {
    auto engine = std::make_unique<ModulatedEngine>(product_.make_engine(static_cast<float>(sample_rate)), table());
    shell::Link& link = *main_->link;
    // A new engine starts from the editor's loaded set, or the values last published.
    for (uint32_t i = 0; i < table().size(); ++i) engine->set_param(i, link.end().seed(i));
    engine->reset();
    processor_ = std::make_unique<Processor>(std::move(engine), std::move(link), *shared_, table());
    main_->link.reset();
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string("could not activate: ") + e.what());
  }
}

bool Clap::activate(const abi::clap_plugin* plugin, double sample_rate, uint32_t, uint32_t) noexcept {
  return on_main(plugin, "clap_plugin.activate", Needs::Init, false,
                 [&](Clap& self) { return reported(self, self.start(sample_rate)); });
}

void Clap::deactivate(const abi::clap_plugin* plugin) noexcept {
  on_main(plugin, "clap_plugin.deactivate", Needs::Init, [](Clap& self) {
    if (self.processor_ == nullptr) {
      report_warning(self.host_, "clap_plugin.deactivate called while not activated");
      return;
    }
    self.main_->link.emplace(std::move(*self.processor_).take_link());
    self.processor_.reset();
    // Modulation lives only while the host processes; the editor's mark goes with it.
    for (auto& amount : self.shared_->modulation) amount.store(0.0f, std::memory_order_relaxed);
    // A host that skips stop_processing must not leave the editor waiting for a process call.
    self.shared_->processing.store(0, std::memory_order_relaxed);
    self.report_pending();
  });
}

bool Clap::start_processing(const abi::clap_plugin* plugin) noexcept {
  Clap* self = from(plugin);
  if (self == nullptr || self->processor_ == nullptr) return false;
  self->shared_->processing.store(1, std::memory_order_relaxed);
  return true;
}

void Clap::stop_processing(const abi::clap_plugin* plugin) noexcept {
  Clap* self = from(plugin);
  if (self == nullptr || self->shared_ == nullptr) return;
  self->shared_->processing.store(0, std::memory_order_relaxed);
}

void Clap::reset(const abi::clap_plugin* plugin) noexcept {
  Clap* self = from(plugin);
  if (self != nullptr && self->processor_ != nullptr) self->processor_->reset();
}

abi::clap_process_status Clap::process(const abi::clap_plugin* plugin, const abi::clap_process* process) noexcept {
  Clap* self = from(plugin);
  if (self == nullptr || process == nullptr || self->processor_ == nullptr) return abi::CLAP_PROCESS_ERROR;
  const auto status = self->processor_->process(*process);
  if (status == abi::CLAP_PROCESS_ERROR && self->host_->request_callback != nullptr) {
    self->host_->request_callback(self->host_);  // so on_main_thread can report the text
  }
  return status;
}

const void* Clap::get_extension(const abi::clap_plugin* plugin, const char* id) noexcept {
  if (plugin == nullptr || id == nullptr) return nullptr;
  if (same_id(id, abi::CLAP_EXT_PARAMS)) return params_extension();
  if (same_id(id, abi::CLAP_EXT_STATE)) return state_extension();
  if (same_id(id, abi::CLAP_EXT_AUDIO_PORTS)) return audio_ports_extension();
  if (same_id(id, abi::CLAP_EXT_NOTE_PORTS)) return note_ports_extension();
  if (same_id(id, abi::CLAP_EXT_LATENCY)) return latency_extension();
  if (same_id(id, abi::CLAP_EXT_TIMER_SUPPORT)) return timer_extension();
  if (same_id(id, abi::CLAP_EXT_GUI)) return gui_extension();
  if (same_id(id, abi::CLAP_EXT_STATE_CONTEXT)) return state_context_extension();
  if (same_id(id, abi::CLAP_EXT_PARAM_INDICATION) || same_id(id, abi::CLAP_EXT_PARAM_INDICATION_COMPAT)) {
    return param_indication_extension();
  }
  if (same_id(id, abi::CLAP_EXT_REMOTE_CONTROLS) || same_id(id, abi::CLAP_EXT_REMOTE_CONTROLS_COMPAT)) {
    return remote_controls_extension();
  }
  if (same_id(id, abi::CLAP_EXT_PRESET_LOAD) || same_id(id, abi::CLAP_EXT_PRESET_LOAD_COMPAT)) {
    return preset_load_extension();
  }
  if (same_id(id, abi::CLAP_EXT_CONTEXT_MENU) || same_id(id, abi::CLAP_EXT_CONTEXT_MENU_COMPAT)) {
    return context_menu_extension();
  }
  return nullptr;
}

void Clap::on_main_thread(const abi::clap_plugin* plugin) noexcept {
  on_main(plugin, "clap_plugin.on_main_thread", Needs::Instance, [](Clap& self) {
    // The editor window asks for this call when its display has something or its timer is
    // due, so input is handled at once and a host without timers still runs the editor.
    if (MainThread* main = self.main(); main != nullptr && main->window) {
      if (auto* shell = main->window->shell()) shell->pump();
      main->take_editor_requests();
      main->request_flush_if_wanted();
    }
    tell_loaded_preset(self);
    self.report_pending();
  });
}

}  // namespace orvane::clap
