// "clap.params": hosts see the product table in plain units, by id.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/utf8.h"
#include "clap/extensions.h"
#include "clap/instance.h"
#include "clap/main_call.h"
#include "clap/processor.h"

namespace orvane::clap {
namespace {

// The table index of host id `id`, or nothing.
std::optional<uint32_t> index_of(Clap& clap, abi::clap_id id) {
  if (id == abi::CLAP_INVALID_ID) return std::nullopt;
  return clap.shared()->params.index(id);
}

// The host's description of one parameter.
void fill_info(const model::ParamSpec& param_spec, abi::clap_param_info& info) {
  info = {};
  info.id = param_spec.id;
  if (param_spec.kind.is_discrete()) info.flags |= abi::CLAP_PARAM_IS_STEPPED | abi::CLAP_PARAM_IS_ENUM;
  info.flags |= param_spec.automatable ? abi::CLAP_PARAM_IS_AUTOMATABLE : abi::CLAP_PARAM_IS_HIDDEN;
  if (is_modulatable(param_spec)) info.flags |= abi::CLAP_PARAM_IS_MODULATABLE;
  info.cookie = nullptr;
  const size_t n = std::min(param_spec.name.size(), sizeof info.name - 1);
  std::memcpy(info.name, param_spec.name.data(), n);
  info.name[n] = '\0';
  info.module[0] = '\0';
  info.min_value = param_spec.min;
  info.max_value = param_spec.max;
  info.default_value = param_spec.default_value;
}

uint32_t count(const abi::clap_plugin* plugin) noexcept {
  return on_main(plugin, "clap_plugin_params.count", Needs::Instance, 0u,
                 [](Clap& clap) { return static_cast<uint32_t>(clap.table().size()); });
}

bool get_info(const abi::clap_plugin* plugin, uint32_t index, abi::clap_param_info* info) noexcept {
  return on_main(plugin, "clap_plugin_params.get_info", Needs::Instance, false, [&](Clap& clap) {
    if (info == nullptr || index >= clap.table().size()) return false;
    fill_info(clap.table()[index], *info);
    return true;
  });
}

bool get_value(const abi::clap_plugin* plugin, abi::clap_id id, double* out) noexcept {
  return on_main(plugin, "clap_plugin_params.get_value", Needs::Init, false, [&](Clap& clap) {
    const auto index = index_of(clap, id);
    if (!index || out == nullptr) return false;
    // A call from inside an editor operation must not read a half-updated model.
    auto editor = clap.main()->pumped_editor();
    if (!editor) return false;
    *out = (*editor)->model().value(*index);
    return true;
  });
}

bool value_to_text(const abi::clap_plugin* plugin, abi::clap_id id, double value, char* buffer,
                   uint32_t capacity) noexcept {
  return on_main(plugin, "clap_plugin_params.value_to_text", Needs::Init, false, [&](Clap& clap) {
    const auto index = index_of(clap, id);
    if (!index || buffer == nullptr || capacity <= 1) return false;
    const std::string text = clap.table()[*index].format(static_cast<float>(value));
    // A plain byte cut: hosts give small buffers and expect whatever fits.
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n > 0;
  });
}

bool text_to_value(const abi::clap_plugin* plugin, abi::clap_id id, const char* text, double* out) noexcept {
  return on_main(plugin, "clap_plugin_params.text_to_value", Needs::Init, false, [&](Clap& clap) {
    const auto index = index_of(clap, id);
    if (!index || text == nullptr || out == nullptr) return false;
    const std::string_view view(text);
    if (!base::valid_utf8(view)) return false;
    const auto value = clap.table()[*index].parse(view);
    if (!value) return false;
    *out = *value;
    return true;
  });
}

// Not activated: no engine; host values become the seed of the next activation.
void flush_inactive(Clap& clap, const abi::clap_input_events* in, const abi::clap_output_events* out) {
  MainThread& main = *clap.main();
  if (main.link) {
    LinkEvents events(clap.table(), out);
    main.link->ui_to_host(events, nullptr);
  }
  const uint32_t size = event_count(in);
  for (uint32_t i = 0; i < size; ++i) {
    const auto decoded = param_value(*clap.shared(), clap.table(), in->get(in, i));
    if (decoded && main.link) main.link->end().publish_host(decoded->first, decoded->second);
  }
  (void)main.pumped_editor();
}

void flush(const abi::clap_plugin* plugin, const abi::clap_input_events* in, const abi::clap_output_events* out) noexcept {
  // While activated the audio thread flushes (the processor's own call); otherwise the
  // main thread does, and that one is checked like every main-thread call.
  Clap* clap = Clap::from(plugin);
  if (clap != nullptr && clap->processor() != nullptr) {
    clap->processor()->flush(in, out);
    return;
  }
  on_main(plugin, "clap_plugin_params.flush", Needs::Init, [&](Clap& inactive) { flush_inactive(inactive, in, out); });
}

constexpr abi::clap_plugin_params PARAMS_EXTENSION{&count, &get_info, &get_value, &value_to_text, &text_to_value,
                                                   &flush};

}  // namespace

const abi::clap_plugin_params* params_extension() noexcept { return &PARAMS_EXTENSION; }

}  // namespace orvane::clap
