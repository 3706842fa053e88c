// The built Ostrel.lv2 bundle through lilv, as LV2 hosts load it: its description against
// the product's table, its sound against the CLAP build, its state both ways.

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <sndfile.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/alloc_counter.h"
#include "host/demo_signal.h"
#include "host/render.h"
#include "lv2/lilv_host.h"
#include "lv2/ports.h"
#include "ostrel/params.h"

namespace ostrel_test {
namespace lilv_test {

namespace fs = std::filesystem;
using ostrel::PARAMS;

constexpr double RATE = 48000.0;

std::vector<float> read_wav(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr || info.channels != 2) {
    ADD_FAILURE() << "cannot read " << path;
    if (file != nullptr) sf_close(file);
    return {};
  }
  std::vector<float> samples(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

// The index of the first sample whose bits differ, or -1.
long first_difference(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return static_cast<long>(i);
  }
  return -1;
}

class LilvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ostrel-lv2-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(orvane::host::write_demo_signal(dir / "dry.wav"));
    dry = read_wav(dir / "dry.wav");
    ASSERT_FALSE(dry.empty());
    ASSERT_NE(host.plugin(), nullptr) << "lilv did not find the plug-in in " OSTREL_LV2_BUNDLE;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The CLAP build's output for `sets` (parameter name, value), through orvane-host's render.
  std::vector<float> clap_render(const std::vector<std::pair<std::string, float>>& sets,
                                 std::optional<fs::path> state_out = {}) {
    orvane::host::RenderRequest r;
    r.plugin = OSTREL_CLAP_PATH;
    r.input = dir / "dry.wav";
    r.output = dir / "clap.wav";
    r.block = Lv2Run::BLOCK;
    for (const auto& [name, value] : sets) r.sets.emplace_back(name, std::to_string(value));
    if (state_out) r.state_out = state_out->string();
    const auto done = orvane::host::render(r);
    EXPECT_TRUE(done) << (done ? "" : done.error());
    return read_wav(r.output);
  }

  fs::path dir;
  std::vector<float> dry;
  LilvHost host;
};

TEST_F(LilvTest, DescribesEveryParameterOfTheTable) {
  const LilvPlugin* plugin = host.plugin();
  LilvNode* name = lilv_plugin_get_name(plugin);
  EXPECT_STREQ(lilv_node_as_string(name), "Ostrel");
  lilv_node_free(name);
  EXPECT_TRUE(lilv_plugin_has_extension_data(plugin, host.uri(LV2_STATE__interface)));
  LilvNodes* optional = lilv_plugin_get_optional_features(plugin);
  EXPECT_TRUE(lilv_nodes_contains(optional, host.uri(LV2_CORE__hardRTCapable)));
  lilv_nodes_free(optional);
  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  EXPECT_EQ(lilv_nodes_size(required), 0u) << "a host without urid:map still runs it";
  lilv_nodes_free(required);
  ASSERT_EQ(lilv_plugin_get_num_ports(plugin), PARAMS.size() + 4);

  const LilvNode* input = host.uri(LV2_CORE__InputPort);
  const LilvNode* control = host.uri(LV2_CORE__ControlPort);
  const LilvNode* toggled = host.uri(LV2_CORE__toggled);
  const LilvNode* integer = host.uri(LV2_CORE__integer);
  const LilvNode* enumeration = host.uri(LV2_CORE__enumeration);
  for (uint32_t i = 0; i < PARAMS.size(); ++i) {
    const auto& p = PARAMS[i];
    SCOPED_TRACE(std::string(p.name));
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    EXPECT_TRUE(lilv_port_is_a(plugin, port, input) && lilv_port_is_a(plugin, port, control));
    EXPECT_EQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), orvane::lv2::port_symbol(p.name));
    LilvNode* port_name = lilv_port_get_name(plugin, port);
    EXPECT_EQ(lilv_node_as_string(port_name), p.name);
    lilv_node_free(port_name);
    LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
    lilv_port_get_range(plugin, port, &def, &min, &max);
    ASSERT_TRUE(def && min && max);
    EXPECT_EQ(lilv_node_as_float(def), p.default_value);
    EXPECT_EQ(lilv_node_as_float(min), p.min);
    EXPECT_EQ(lilv_node_as_float(max), p.max);
    lilv_node_free(def);
    lilv_node_free(min);
    lilv_node_free(max);

    const bool bare_toggle = p.kind.tag == orvane::model::ParamKind::Tag::Toggle && p.kind.labels.empty();
    EXPECT_EQ(lilv_port_has_property(plugin, port, toggled), bare_toggle);
    EXPECT_EQ(lilv_port_has_property(plugin, port, integer), p.kind.is_discrete() && !bare_toggle);
    EXPECT_EQ(lilv_port_has_property(plugin, port, enumeration), p.kind.is_discrete() && !bare_toggle);
    // Named values are the table's labels, one per whole value from the minimum.
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
    const auto labels = p.labels();
    const size_t expected = (p.kind.is_discrete() && !bare_toggle) ? labels.size() : 0;
    EXPECT_EQ(points == nullptr ? 0 : lilv_scale_points_size(points), expected);
    LILV_FOREACH(scale_points, it, points) {
      const LilvScalePoint* point = lilv_scale_points_get(points, it);
      const float value = lilv_node_as_float(lilv_scale_point_get_value(point));
      const auto at = static_cast<size_t>(value - p.min);
      ASSERT_LT(at, labels.size());
      EXPECT_EQ(lilv_node_as_string(lilv_scale_point_get_label(point)), labels[at]);
    }
    lilv_scale_points_free(points);
  }
  const LilvNode* audio = host.uri(LV2_CORE__AudioPort);
  for (uint32_t a = 0; a < 4; ++a) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<uint32_t>(PARAMS.size()) + a);
    EXPECT_TRUE(lilv_port_is_a(plugin, port, audio));
    EXPECT_EQ(lilv_port_is_a(plugin, port, input), a < 2);
  }
}

TEST_F(LilvTest, SoundsBitForBitLikeTheClapBuild) {
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, float>> sets;
  };
  const Row rows[] = {
      {"defaults", {}},
      {"coarse and smoothed", {{"Bit Depth", 3.0f}, {"Smoothing", 20.0f}}},
      {"fractional depth, driven", {{"Bit Depth", 5.5f}, {"Gain", 12.0f}, {"Mix", 60.0f}}},
      {"auto gain on peaks", {{"Auto Gain", 1.0f}, {"Detect", 0.0f}, {"Decay", 20.0f}, {"Bit Depth", 2.0f}}},
      {"symmetric, mono, curved", {{"Crush Mode", 1.0f}, {"Stereo", 0.0f}, {"Gamma", 0.6f}}},
      {"one bit, separate, bent", {{"Bit Depth", 1.0f}, {"Stereo", 1.0f}, {"Gamma", -0.8f}, {"Smoothing", 100.0f}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto clap = clap_render(row.sets);
    Lv2Run run(host, RATE);
    ASSERT_TRUE(run.ok());
    for (const auto& [name, value] : row.sets) run.control(orvane::lv2::port_symbol(name).c_str()) = value;
    const auto lv2 = run.process(dry);
    EXPECT_NE(first_difference(lv2, dry), -1) << "the plug-in changed nothing";
    EXPECT_EQ(first_difference(lv2, clap), -1);
  }
}

TEST_F(LilvTest, RunsAnyPortValuesWithoutAllocating) {
  Lv2Run run(host, RATE);
  ASSERT_TRUE(run.ok());
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (uint32_t f = 0; f < Lv2Run::BLOCK; ++f) {
    run.input(0)[f] = dry[2 * f];
    run.input(1)[f] = dry[2 * f + 1];
  }
  const orvane::host::AudioThreadMark audio_thread;
  const uint64_t before = orvane::host::audio_allocations() + orvane::host::audio_frees();
  for (int b = 0; b < 2000; ++b) {
    const auto& p = PARAMS[static_cast<size_t>(b) % PARAMS.size()];
    // Now and then a value out of range or not a number: clamped, or kept at the last one.
    const float wild = (b % 7 == 0) ? std::nanf("") : (b % 11 == 0) ? p.max * 3.0f : 0.0f;
    run.control(orvane::lv2::port_symbol(p.name).c_str()) = wild != 0.0f ? wild : p.min + unit(rng) * (p.max - p.min);
    run.run(1 + static_cast<uint32_t>(b * 37) % Lv2Run::BLOCK);
    for (int c = 0; c < 2; ++c) ASSERT_TRUE(std::isfinite(run.output(c)[0]));
  }
  EXPECT_EQ(orvane::host::audio_allocations() + orvane::host::audio_frees(), before);
}

TEST_F(LilvTest, StateRoundTripsThroughLilv) {
  const std::vector<std::pair<std::string, float>> sets = {{"Bit Depth", 2.5f}, {"Stereo", 0.0f}, {"Gain", 6.0f}};
  std::string saved;
  std::vector<float> original;
  {
    Lv2Run run(host, RATE);
    ASSERT_TRUE(run.ok());
    for (const auto& [name, value] : sets) run.control(orvane::lv2::port_symbol(name).c_str()) = value;
    original = run.process(dry);
    saved = run.save_state();
  }
  EXPECT_NE(saved.find(orvane::lv2::state_key_uri("labs.quenby.ostrel")), std::string::npos) << saved;

  Lv2Run restored(host, RATE);
  ASSERT_TRUE(restored.ok());
  ASSERT_TRUE(restored.restore_state(saved));
  for (const auto& [name, value] : sets) EXPECT_EQ(restored.control(orvane::lv2::port_symbol(name).c_str()), value);
  EXPECT_EQ(first_difference(restored.process(dry), original), -1);
}

// Captures what state:interface's save stores and hands one blob to its restore.
struct BlobStore {
  LV2_URID key;
  LV2_URID chunk;
  std::vector<uint8_t> stored;
  std::vector<uint8_t> offered;

  static LV2_State_Status store(LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type,
                                uint32_t) {
    auto* self = static_cast<BlobStore*>(h);
    if (key != self->key || type != self->chunk) return LV2_STATE_ERR_BAD_TYPE;
    self->stored.assign(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + size);
    return LV2_STATE_SUCCESS;
  }
  static const void* retrieve(LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
    auto* self = static_cast<BlobStore*>(h);
    if (key != self->key) return nullptr;
    *size = self->offered.size();
    *type = self->chunk;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return self->offered.data();
  }
};

std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(LilvTest, TakesTheClapBuildsStateAndSavesItBackUnchanged) {
  const auto clap = clap_render({{"Bit Depth", 3.0f}, {"Crush Mode", 1.0f}, {"Mix", 75.0f}}, dir / "clap.state");
  Lv2Run run(host, RATE);
  ASSERT_TRUE(run.ok());
  const auto* state = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(run.instance(), LV2_STATE__interface));
  ASSERT_NE(state, nullptr);
  BlobStore blobs{host.urids.map(orvane::lv2::state_key_uri("labs.quenby.ostrel").c_str()),
                  host.urids.map(LV2_ATOM__Chunk), {}, read_bytes(dir / "clap.state")};
  ASSERT_FALSE(blobs.offered.empty());
  LV2_Handle handle = lilv_instance_get_handle(run.instance());

  // The first block reads the ports; the blob then replaces their values until they move.
  run.process(std::vector<float>(2 * Lv2Run::BLOCK, 0.0f));
  ASSERT_EQ(state->restore(handle, &BlobStore::retrieve, &blobs, 0, nullptr), LV2_STATE_SUCCESS);
  ASSERT_EQ(state->save(handle, &BlobStore::store, &blobs, 0, nullptr), LV2_STATE_SUCCESS);
  EXPECT_EQ(blobs.stored, blobs.offered) << "values, zoom and the editor's record come back byte for byte";

  // A blob that is not one changes nothing.
  blobs.offered = {'n', 'o', 'p', 'e'};
  EXPECT_NE(state->restore(handle, &BlobStore::retrieve, &blobs, 0, nullptr), LV2_STATE_SUCCESS);
  blobs.stored.clear();
  ASSERT_EQ(state->save(handle, &BlobStore::store, &blobs, 0, nullptr), LV2_STATE_SUCCESS);
  EXPECT_EQ(blobs.stored, read_bytes(dir / "clap.state"));
}

}  // namespace lilv_test
}  // namespace ostrel_test
