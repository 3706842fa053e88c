#include "lv2/plugin.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "bridge/denormal_guard.h"
#include "lv2/features.h"
#include "lv2/ports.h"
#include "lv2/report.h"
#include "shell/state_blob.h"

namespace orvane::lv2 {
std::expected<std::unique_ptr<Instance>, std::string> Instance::create(const shell::OrvanePlugin& product,
                                                                       double sample_rate,
                                                                       const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(find_feature(features, LV2_URID__map));
  if (map != nullptr && map->map == nullptr) map = nullptr;
  if (!(sample_rate > 0.0) || !std::isfinite(sample_rate)) return std::unexpected("invalid sample rate");
  auto ids = shell::ParamIds::build(product.ui().params);
  if (!ids) return std::unexpected(ids.error());
  return std::unique_ptr<Instance>(new Instance(product, static_cast<float>(sample_rate), std::move(*ids), map));
}

Instance::Instance(const shell::OrvanePlugin& product, float sample_rate, shell::ParamIds ids,
                   const LV2_URID_Map* map)
    : product_(product),
      sample_rate_(sample_rate),
      ids_(std::move(ids)),
      state_key_(map != nullptr ? map->map(map->handle, state_key_uri(product.id()).c_str()) : 0),
      chunk_type_(map != nullptr ? map->map(map->handle, LV2_ATOM__Chunk) : 0),
      ports_(product.ui().params.size() + std::size(AUDIO_SYMBOLS), nullptr),
      port_seen_(product.ui().params.size(), std::numeric_limits<float>::quiet_NaN()),
      pending_(product.ui().params.size(), 1) {
  for (const auto& p : product.ui().params) values_.push_back(p.default_value);
}

void Instance::connect(uint32_t index, void* data) noexcept {
  if (index < ports_.size()) ports_[index] = data;
}

void Instance::activate() noexcept {
  try {
    engine_ = product_.make_engine(sample_rate_);
  } catch (...) {
    engine_.reset();
    return;
  }
  fresh_ = true;
}

void Instance::set(uint32_t index, float value) noexcept {
  values_[index] = value;
  pending_[index] = 1;
}

void Instance::run(uint32_t frames) noexcept {
  const bridge::DenormalGuard guard;
  const auto table = product_.ui().params;

  // Step 1: control ports that moved since the last block; a port that stayed put keeps a
  // value a restored state brought. A NaN or an infinity keeps the last real value, as the
  // CLAP build drops such events.
  for (uint32_t i = 0; i < table.size(); ++i) {
    const auto* port = static_cast<const float*>(ports_[i]);
    if (port == nullptr || !std::isfinite(*port)) continue;
    const float value = table[i].clamp(*port);
    if (std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(port_seen_[i])) continue;
    port_seen_[i] = value;
    set(i, value);
  }

  // Step 2: the output holds the input (or silence), then the engine runs on it in place.
  const uint32_t first = first_audio_port(table);
  float* channels[2] = {nullptr, nullptr};
  uint32_t n = 0;
  for (uint32_t c = 0; c < 2; ++c) {
    auto* out = static_cast<float*>(ports_[first + AUDIO_INPUTS + c]);
    if (out == nullptr) continue;
    const auto* in = static_cast<const float*>(ports_[first + c]);
    if (in == nullptr) {
      std::fill_n(out, frames, 0.0f);
    } else if (in != out) {
      std::memmove(out, in, sizeof(float) * frames);
    }
    channels[n++] = out;
  }
  if (engine_ == nullptr) return;

  // Step 3: a fresh engine starts at the values the first block brings, with no glide
  // towards them, as the CLAP build seeds its engine at activation; later changes glide.
  for (uint32_t i = 0; i < table.size(); ++i) {
    if (pending_[i] == 0 && !fresh_) continue;
    engine_->set_param(i, values_[i]);
    pending_[i] = 0;
  }
  if (fresh_) engine_->reset();
  fresh_ = false;
  if (frames > 0 && n > 0) engine_->process(channels, n, frames);
}

LV2_State_Status Instance::save(LV2_State_Store_Function store, LV2_State_Handle handle) noexcept {
  if (state_key_ == 0) return LV2_STATE_ERR_NO_FEATURE;
  try {
    const auto bytes = shell::encode(product_.ui().params, values_, entries_, zoom_);
    return store(handle, state_key_, bytes.data(), bytes.size(), chunk_type_,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

LV2_State_Status Instance::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) noexcept {
  if (state_key_ == 0) return LV2_STATE_ERR_NO_FEATURE;
  try {
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, state_key_, &size, &type, &flags);
    if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
    if (type != chunk_type_) return LV2_STATE_ERR_BAD_TYPE;
    const auto decoded =
        shell::decode(std::span(static_cast<const uint8_t*>(data), size), product_.ui().params, ids_);
    if (!decoded) {
      report_detail(product_.id(), decoded.error().text());
      return LV2_STATE_ERR_UNKNOWN;
    }
    for (uint32_t i = 0; i < decoded->values.size(); ++i) set(i, decoded->values[i]);
    if (decoded->entries) entries_ = *decoded->entries;
    if (decoded->zoom) zoom_ = *decoded->zoom;
    return LV2_STATE_SUCCESS;
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

}  // namespace orvane::lv2
