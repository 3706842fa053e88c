// "clap.params": hosts see the product table in plain units, by id.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/utf8.h"
#include "clap/extensions.h"
#include "clap/instance.h"
#include "clap/processor.h"

namespace orvane::clap {
namespace {

// The initialised instance and the table index of a host id, or nothing.
struct Found {
  Clap* clap;
  uint32_t index;
};
std::optional<Found> find(const abi::clap_plugin* plugin, abi::clap_id id) {
  Clap* clap = Clap::from(plugin);
  if (clap == nullptr || clap->shared() == nullptr || id == abi::CLAP_INVALID_ID) return std::nullopt;
  const auto index = clap->shared()->params.index(id);
  if (!index) return std::nullopt;
  return Found{clap, *index};
}

uint32_t count(const abi::clap_plugin* plugin) noexcept {
  Clap* clap = Clap::from(plugin);
  return clap == nullptr ? 0 : static_cast<uint32_t>(clap->table().size());
}

bool get_info(const abi::clap_plugin* plugin, uint32_t index, abi::clap_param_info* info) noexcept {
  Clap* clap = Clap::from(plugin);
  if (clap == nullptr || info == nullptr || index >= clap->table().size()) return false;
  const model::ParamSpec& param_spec = clap->table()[index];
  *info = {};
  info->id = param_spec.id;
  if (param_spec.kind.is_discrete()) info->flags |= abi::CLAP_PARAM_IS_STEPPED | abi::CLAP_PARAM_IS_ENUM;
  info->flags |= param_spec.automatable ? abi::CLAP_PARAM_IS_AUTOMATABLE : abi::CLAP_PARAM_IS_HIDDEN;
  info->cookie = nullptr;
  const size_t n = std::min(param_spec.name.size(), sizeof info->name - 1);
  std::memcpy(info->name, param_spec.name.data(), n);
  info->name[n] = '\0';
  info->module[0] = '\0';
  info->min_value = param_spec.min;
  info->max_value = param_spec.max;
  info->default_value = param_spec.default_value;
  return true;
}

bool get_value(const abi::clap_plugin* plugin, abi::clap_id id, double* out) noexcept {
  const auto found = find(plugin, id);
  if (!found || out == nullptr) return false;
  // A call from inside an editor operation must not read a half-updated model.
  auto editor = found->clap->main()->editor.try_borrow_mut();
  if (!editor) return false;
  (*editor)->pump();
  *out = (*editor)->model().value(found->index);
  return true;
}

bool value_to_text(const abi::clap_plugin* plugin, abi::clap_id id, double value, char* buffer,
                   uint32_t capacity) noexcept {
  const auto found = find(plugin, id);
  if (!found || buffer == nullptr || capacity <= 1) return false;
  try {
    const std::string text = found->clap->table()[found->index].format(static_cast<float>(value));
    // A plain byte cut: hosts give small buffers and expect whatever fits.
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n > 0;
  } catch (...) {
    return false;
  }
}

bool text_to_value(const abi::clap_plugin* plugin, abi::clap_id id, const char* text, double* out) noexcept {
  const auto found = find(plugin, id);
  if (!found || text == nullptr || out == nullptr) return false;
  const std::string_view view(text);
  if (!base::valid_utf8(view)) return false;
  const auto value = found->clap->table()[found->index].parse(view);
  if (!value) return false;
  *out = *value;
  return true;
}

void flush(const abi::clap_plugin* plugin, const abi::clap_input_events* in, const abi::clap_output_events* out) noexcept {
  Clap* clap = Clap::from(plugin);
  if (clap == nullptr || clap->main() == nullptr) return;
  if (Processor* processor = clap->processor()) {
    processor->flush(in, out);
    return;
  }
  // Not activated: no engine; host values become the seed of the next activation.
  MainThread& main = *clap->main();
  if (main.link) main.link->ui_to_host(clap->table(), out, nullptr);
  const uint32_t size = event_count(in);
  for (uint32_t i = 0; i < size; ++i) {
    const auto decoded = param_value(*clap->shared(), clap->table(), in->get(in, i));
    if (decoded && main.link) main.link->end().publish_host(decoded->first, decoded->second);
  }
  if (auto editor = main.editor.try_borrow_mut()) (*editor)->pump();
}

constexpr abi::clap_plugin_params PARAMS_EXTENSION{&count, &get_info, &get_value, &value_to_text, &text_to_value,
                                                   &flush};

}  // namespace

const abi::clap_plugin_params* params_extension() noexcept { return &PARAMS_EXTENSION; }

}  // namespace orvane::clap
