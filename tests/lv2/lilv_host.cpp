#include "lv2/lilv_host.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lv2/ports.h"

namespace ostrel_test {

UridMap::UridMap()
    : map_feature{this, [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*>(h)->map(uri); }},
      unmap_feature{this,
                    [](LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridMap*>(h)->unmap(id); }},
      map_entry{LV2_URID__map, &map_feature},
      unmap_entry{LV2_URID__unmap, &unmap_feature},
      features{&map_entry, &unmap_entry, nullptr} {}

LV2_URID UridMap::map(const char* uri) {
  auto [it, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
  if (added) uris_.emplace_back(uri);
  return it->second;
}

const char* UridMap::unmap(LV2_URID urid) const {
  return (urid == 0 || urid > uris_.size()) ? nullptr : uris_[urid - 1].c_str();
}

LilvHost::LilvHost() : world(lilv_world_new()) {
  LilvNode* bundle = lilv_new_file_uri(world, nullptr, OSTREL_LV2_BUNDLE "/");
  lilv_world_load_bundle(world, bundle);
  lilv_node_free(bundle);
}

LilvHost::~LilvHost() {
  for (LilvNode* node : nodes_) lilv_node_free(node);
  lilv_world_free(world);
}

const LilvNode* LilvHost::uri(const char* text) {
  nodes_.push_back(lilv_new_uri(world, text));
  return nodes_.back();
}

const LilvPlugin* LilvHost::plugin() const {
  LilvNode* id = lilv_new_uri(world, orvane::lv2::plugin_uri("labs.quenby.ostrel").c_str());
  const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), id);
  lilv_node_free(id);
  return found;
}

Lv2Run::Lv2Run(LilvHost& host, double rate) : host_(host) {
  const LilvPlugin* plugin = host.plugin();
  if (plugin == nullptr) return;
  instance_ = lilv_plugin_instantiate(plugin, rate, host.urids.features);
  if (instance_ == nullptr) return;
  const uint32_t ports = lilv_plugin_get_num_ports(plugin);
  controls_.resize(ports);
  lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, controls_.data());
  const LilvNode* control = host.uri(LV2_CORE__ControlPort);
  uint32_t audio = 0;
  for (uint32_t i = 0; i < ports; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    symbols_.emplace_back(lilv_node_as_string(lilv_port_get_symbol(plugin, port)));
    if (lilv_port_is_a(plugin, port, control)) {
      lilv_instance_connect_port(instance_, i, &controls_[i]);
    } else {
      lilv_instance_connect_port(instance_, i, audio < 2 ? in_[audio] : out_[audio - 2]);
      ++audio;
    }
  }
  lilv_instance_activate(instance_);
}

Lv2Run::~Lv2Run() {
  if (instance_ == nullptr) return;
  lilv_instance_deactivate(instance_);
  lilv_instance_free(instance_);
}

float& Lv2Run::control(const char* symbol) {
  for (size_t i = 0; i < symbols_.size(); ++i) {
    if (symbols_[i] == symbol) return controls_[i];
  }
  ADD_FAILURE() << "no port " << symbol;
  static float none = 0.0f;
  return none;
}

std::vector<float> Lv2Run::process(const std::vector<float>& in) {
  std::vector<float> out(in.size());
  const size_t frames = in.size() / 2;
  for (size_t at = 0; at < frames; at += BLOCK) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(BLOCK, frames - at));
    for (uint32_t f = 0; f < n; ++f) {
      in_[0][f] = in[2 * (at + f)];
      in_[1][f] = in[2 * (at + f) + 1];
    }
    lilv_instance_run(instance_, n);
    for (uint32_t f = 0; f < n; ++f) {
      out[2 * (at + f)] = out_[0][f];
      out[2 * (at + f) + 1] = out_[1][f];
    }
  }
  return out;
}

namespace {

struct PortValues {
  Lv2Run* run;
  LV2_URID float_type;
};

const void* port_value(const char* symbol, void* data, uint32_t* size, uint32_t* type) {
  auto* values = static_cast<PortValues*>(data);
  *size = sizeof(float);
  *type = values->float_type;
  return &values->run->control(symbol);
}

void set_port(const char* symbol, void* data, const void* value, uint32_t size, uint32_t type) {
  auto* values = static_cast<PortValues*>(data);
  if (size == sizeof(float) && type == values->float_type) {
    std::memcpy(&values->run->control(symbol), value, sizeof(float));
  }
}

}  // namespace

std::string Lv2Run::save_state() {
  PortValues values{this, host_.urids.map(LV2_ATOM__Float)};
  LilvState* state = lilv_state_new_from_instance(host_.plugin(), instance_, &host_.urids.map_feature, nullptr,
                                                  nullptr, nullptr, nullptr, port_value, &values,
                                                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, host_.urids.features);
  if (state == nullptr) return "";
  char* text = lilv_state_to_string(host_.world, &host_.urids.map_feature, &host_.urids.unmap_feature, state,
                                    "urn:ostrel-test:state", nullptr);
  std::string saved = text != nullptr ? text : "";
  lilv_free(text);
  lilv_state_free(state);
  return saved;
}

bool Lv2Run::restore_state(const std::string& text) {
  LilvState* state = lilv_state_new_from_string(host_.world, &host_.urids.map_feature, text.c_str());
  if (state == nullptr) return false;
  PortValues values{this, host_.urids.map(LV2_ATOM__Float)};
  lilv_state_restore(state, instance_, set_port, &values, 0, host_.urids.features);
  lilv_state_free(state);
  return true;
}

}  // namespace ostrel_test
