// The audio path through the real module: buffers, sample-accurate automation, the
// parameter flush and the realtime rule, checked against the engine driven directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "host/alloc_counter.h"
#include "host/audio_block.h"
#include "ostrel/engine.h"
#include "ostrel/params.h"
#include "plugin_fixture.h"

namespace ostrel_test {
namespace process_test {

using orvane::host::AudioBlock;

// Feeds the same input to the plug-in and to an engine driven by hand and, in most tests, compares
// the two sample for sample with no tolerance. The reference therefore has to repeat the plug-in's
// steps exactly: parameters set, then reset, then the same splits at the same frames. ProcessTest
// activates before each test, while tests on the plain PluginTest pick their own moment, because a
// flush before activation takes another path than one after it. Host events address parameters by
// id, the engine by table index, and get_value shows what the plug-in kept.
constexpr double RATE = 48000.0;

// The engine as the plug-in sets it up at activation: defaults, then reset.
ostrel::OstrelEngine reference_engine(float rate = static_cast<float>(RATE)) {
  // The reset comes after the parameters are set, so the engine starts from them. Another order
  // could leave different internal state and break the exact compares.
  ostrel::OstrelEngine engine(rate);
  for (uint32_t i = 0; i < ostrel::PARAMS.size(); ++i) engine.set_param(i, ostrel::PARAMS[i].default_value);
  engine.reset();
  return engine;
}

// The phase is a frame offset. Passing 64 * b for block b continues the wave where the previous
// block stopped, so there is no jump at the block edge.
void fill_sine(float* out, uint32_t frames, float amplitude, float step, uint32_t phase = 0) {
  for (uint32_t i = 0; i < frames; ++i) out[i] = amplitude * std::sin(step * static_cast<float>(phase + i));
}

// A sine of `amplitude` and `step` into each of the block's two inputs, and what `engine`
// makes of them: the output the plug-in must produce for the same block.
std::array<std::vector<float>, 2> sines_through(ostrel::OstrelEngine& engine, AudioBlock& block, uint32_t frames,
                                                std::array<float, 2> amplitude, std::array<float, 2> step) {
  std::array<std::vector<float>, 2> out;
  for (uint32_t c = 0; c < 2; ++c) {
    fill_sine(block.in(c), frames, amplitude[c], step[c]);
    // The engine processes in place, so it gets a copy and the block's own input stays untouched
    // for the plug-in.
    out[c].assign(block.in(c), block.in(c) + frames);
  }
  float* ch[2] = {out[0].data(), out[1].data()};
  // This advances the engine's state, so call it once for each block the plug-in renders.
  engine.process(ch, 2, frames);
  return out;
}

class ProcessTest : public PluginTest {
 protected:
  void SetUp() override {
    // The base class creates the instance, so it has to run before the activation.
    PluginTest::SetUp();
    ASSERT_TRUE(instance->activate(RATE, 1, 16384));
  }
  // A failed read is recorded as a test failure and returns -1, a value no test here expects.
  double value_of(abi::clap_id id) {
    double v = -1;
    EXPECT_TRUE(params().get_value(plugin(), id, &v));
    return v;
  }

  /// A parameter change the engine takes at a frame of the block.
  struct Change {
    uint32_t frame;
    uint32_t index;
    float value;
  };
  /// Block `b` (64 frames of two sines, with the events already in `block`) through the
  /// plug-in and through `engine` split at each change's frame: equal sample for sample.
  void expect_as_engine(AudioBlock& block, ostrel::OstrelEngine& engine, int b, std::span<const Change> changes) {
    std::vector<float> left(64), right(64);
    fill_sine(block.in(0), 64, 0.8f, 0.05f, 64 * b);
    fill_sine(block.in(1), 64, 0.6f, 0.03f, 64 * b);
    std::copy_n(block.in(0), 64, left.data());
    std::copy_n(block.in(1), 64, right.data());
    ASSERT_EQ(instance->process(block.process(64)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
    uint32_t from = 0;
    auto run = [&](uint32_t to) {
      float* slice[2] = {left.data() + from, right.data() + from};
      engine.process(slice, 2, to - from);
      from = to;
    };
    for (const Change& change : changes) {
      run(change.frame);
      engine.set_param(change.index, change.value);
    }
    run(64);
    for (uint32_t i = 0; i < 64; ++i) {
      ASSERT_EQ(block.out(0)[i], left[i]) << "block " << b << " frame " << i;
      ASSERT_EQ(block.out(1)[i], right[i]) << "block " << b << " frame " << i;
    }
  }
};

TEST_F(ProcessTest, ConstantHalfSettlesOnSevenFifteenths) {
  AudioBlock block(2, 2, 256);
  // Twenty blocks of 256 frames are 5120 frames, about 107 ms at 48 kHz. That gives the output
  // time to settle before its last sample is read.
  for (int b = 0; b < 20; ++b) {
    std::fill_n(block.in(0), 256, 0.5f);
    std::fill_n(block.in(1), 256, 0.5f);
    ASSERT_EQ(instance->process(block.process(256)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
  }
  // The settled value is about 0.46667 and not the 0.5 that went in.
  EXPECT_NEAR(block.out(0)[255], 7.0f / 15.0f, 1e-6f);
  EXPECT_NEAR(block.out(1)[255], 7.0f / 15.0f, 1e-6f);
}

TEST_F(ProcessTest, AutomationLandsOnItsSample) {
  // Two Mix changes inside one block, against the engine split at the same frames.
  AudioBlock block(2, 2, 64);
  ostrel::OstrelEngine engine = reference_engine();
  const uint32_t mix = ostrel::index(ostrel::Param::Mix);
  for (int b = 0; b < 4; ++b) {
    block.in_events.clear();
    if (b == 2) {
      block.in_events.push_value(10, 7, 20.0);
      block.in_events.push_value(50, 7, 60.0);
      const Change changes[] = {{10, mix, 20.0f}, {50, mix, 60.0f}};
      expect_as_engine(block, engine, b, changes);
    } else {
      expect_as_engine(block, engine, b, {});
    }
  }
  EXPECT_EQ(value_of(7), 60.0);
}

TEST_F(ProcessTest, HostValuesAreClampedAndPublishedEvenPastTheBlock) {
  // The list belongs to this one call, so an event at frame 200 of a 64-frame block has no later
  // chance to be applied. Dropping it would leave the host and the plug-in with different values.
  AudioBlock block(2, 2, 64);
  block.in_events.push_value(3, 8, 1.7);     // Stereo: rounds to 2
  block.in_events.push_value(5, 1, 250.0);   // Gain: clamps to 20
  block.in_events.push_value(200, 5, 30.0);  // past the block end: still applied
  block.in_events.push_value(7, 99, 1.0);    // unknown id: ignored
  block.in_events.push_value(8, 4, 9.0, 1);  // foreign event space: ignored
  ASSERT_EQ(instance->process(block.process(64)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
  EXPECT_EQ(value_of(8), 2.0);
  EXPECT_EQ(value_of(1), 20.0);
  EXPECT_EQ(value_of(5), 30.0);
  // The foreign event aimed 9 at this id, so the default of 4 shows that it was skipped.
  EXPECT_EQ(value_of(4), 4.0);
  EXPECT_EQ(block.out_events.size(), 0u) << "host values are not echoed";
}

// Events must take effect even when there is nothing to render: first with audio ports but zero
// frames, then with frames but no ports. The second case returns plain CONTINUE, as there is no
// output whose silence could be judged.
TEST_F(ProcessTest, ZeroFramesAndEventOnlyCallsStillApplyEvents) {
  AudioBlock block(2, 2, 64);
  block.in_events.push_value(0, 7, 25.0);
  ASSERT_EQ(instance->process(block.process(0)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
  EXPECT_EQ(value_of(7), 25.0);

  AudioBlock events_only(0, 0, 1);
  events_only.in_events.push_value(0, 7, 35.0);
  EXPECT_EQ(instance->process(events_only.process(16)), abi::CLAP_PROCESS_CONTINUE);
  EXPECT_EQ(value_of(7), 35.0);
}

TEST_F(ProcessTest, ChannelLayouts) {
  // Where the host points the outputs: buffers of their own, the inputs themselves, or
  // (as no host should) one sample past the inputs, where reading the input while writing
  // the output would read samples already written.
  enum class Outputs { Apart, InPlace, LeftInPlace, OneSamplePastTheInputs };
  struct Layout {
    const char* name;
    uint32_t ins, outs;
    Outputs outputs;
  };
  constexpr uint32_t FRAMES = 128;
  for (const Layout layout : {Layout{"mono", 1, 1, Outputs::Apart}, Layout{"in place", 2, 2, Outputs::InPlace},
                              Layout{"one in, two out", 1, 2, Outputs::Apart}, Layout{"stereo", 2, 2, Outputs::Apart},
                              Layout{"left in place, right apart", 2, 2, Outputs::LeftInPlace},
                              Layout{"outputs one sample past the inputs", 2, 2, Outputs::OneSamplePastTheInputs}}) {
    SCOPED_TRACE(layout.name);
    instance->deactivate();
    ASSERT_TRUE(instance->activate(RATE, 1, 16384));
    AudioBlock block(layout.ins, layout.outs, FRAMES + 1);
    float** out_ptrs = block.process(FRAMES).audio_outputs->data32;
    switch (layout.outputs) {
      case Outputs::Apart: break;
      case Outputs::InPlace: block.make_in_place(); break;
      case Outputs::LeftInPlace: out_ptrs[0] = block.in(0); break;
      case Outputs::OneSamplePastTheInputs:
        for (uint32_t c = 0; c < layout.outs; ++c) out_ptrs[c] = block.in(c) + 1;
        break;
    }
    ostrel::OstrelEngine engine = reference_engine();
    std::vector<std::vector<float>> expected(layout.outs, std::vector<float>(FRAMES, 0.0f));
    std::vector<std::vector<float>> inputs(layout.ins);
    for (int b = 0; b < 3; ++b) {
      for (uint32_t c = 0; c < layout.ins; ++c) {
        fill_sine(block.in(c), FRAMES, 0.7f, 0.02f * (c + 1), FRAMES * b);
        inputs[c].assign(block.in(c), block.in(c) + FRAMES);
      }
      for (uint32_t c = 0; c < layout.outs; ++c) {
        if (c < layout.ins) std::copy_n(block.in(c), FRAMES, expected[c].data());
        else std::fill_n(expected[c].data(), FRAMES, 0.0f);  // missing input: silence
      }
      float* ch[2] = {expected[0].data(), layout.outs > 1 ? expected[1].data() : nullptr};
      engine.process(ch, layout.outs, FRAMES);
      ASSERT_EQ(instance->process(block.process(FRAMES)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
      for (uint32_t c = 0; c < layout.outs; ++c) {
        for (uint32_t i = 0; i < FRAMES; ++i) ASSERT_EQ(out_ptrs[c][i], expected[c][i]) << "channel " << c << " frame " << i;
      }
      for (uint32_t c = 0; c < layout.ins; ++c) {
        if (layout.outputs == Outputs::OneSamplePastTheInputs || out_ptrs[c] == block.in(c)) continue;
        EXPECT_TRUE(std::equal(inputs[c].begin(), inputs[c].end(), block.in(c))) << "input " << c << " was written";
      }
    }
  }
}

TEST_F(ProcessTest, SixtyFourBitOnlyBuffersAreRefused) {
  // Both channels, and both directions below, use this one buffer, so a write to any of them would
  // change the samples.
  std::vector<double> samples(64, 0.25);
  double* chans[2] = {samples.data(), samples.data()};
  abi::clap_audio_buffer port{.data32 = nullptr, .data64 = chans, .channel_count = 2, .latency = 0, .constant_mask = 0};
  // The empty block supplies the remaining fields, such as the event lists, and the ports are then
  // filled in by hand.
  AudioBlock block(0, 0, 1);
  abi::clap_process p = block.process(64);
  p.audio_inputs = &port;
  p.audio_inputs_count = 1;
  p.audio_outputs = &port;
  p.audio_outputs_count = 1;
  EXPECT_EQ(instance->process(p), abi::CLAP_PROCESS_ERROR);
  EXPECT_EQ(samples[0], 0.25) << "nothing written";
  // The message does not go out from the audio call itself. The plug-in asks for a main-thread
  // callback and logs from there, and the test plays the host by making that call.
  EXPECT_GE(host.callback_requests, 1);
  plugin()->on_main_thread(plugin());
  const auto lines = host.log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "expected f32 audio");
}

TEST_F(ProcessTest, FlushAppliesLikeProcess) {
  // The same events through the active flush and through process leave the same values.
  const auto* p = &params();
  AudioBlock block(2, 2, 64);
  block.in_events.push_value(0, 3, 0.4);
  block.in_events.push_value(0, 8, 0.0);
  block.in_events.push_value(0, 9, 900.0);
  // CLAP wants flush on the audio thread while the plug-in is active.
  instance->on_audio([&] { p->flush(plugin(), block.in_events.input(), block.out_events.output()); });
  std::vector<double> flushed;
  for (abi::clap_id id = 1; id <= 10; ++id) flushed.push_back(value_of(id));

  instance->deactivate();
  // A new instance starts from the defaults, so the values read below can come from process alone.
  // The event list was not cleared and is used a second time.
  instance.reset();
  auto created = orvane::host::PluginInstance::create(*file, host);
  ASSERT_TRUE(created);
  instance.emplace(std::move(*created));
  ASSERT_TRUE(instance->activate(RATE, 1, 16384));
  ASSERT_EQ(instance->process(block.process(64)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
  for (abi::clap_id id = 1; id <= 10; ++id) EXPECT_EQ(value_of(id), flushed[id - 1]) << "id " << id;
  // Decay defaults to 115. This rules out that both routes agree merely because both ignored the
  // events.
  EXPECT_EQ(value_of(9), 900.0);
}

TEST_F(PluginTest, InactiveFlushSeedsTheNextActivation) {
  orvane::host::EventList in, out;
  in.push_value(0, 5, 30.0);  // Smoothing
  params().flush(plugin(), in.input(), out.output());
  double v = 0;
  ASSERT_TRUE(params().get_value(plugin(), 5, &v));
  EXPECT_EQ(v, 30.0);

  ASSERT_TRUE(instance->activate(RATE, 1, 16384));
  ostrel::OstrelEngine engine(static_cast<float>(RATE));
  for (uint32_t i = 0; i < ostrel::PARAMS.size(); ++i) engine.set_param(i, ostrel::PARAMS[i].default_value);
  engine.set_param(ostrel::index(ostrel::Param::Smoothing), 30.0f);
  engine.reset();
  AudioBlock block(2, 2, 256);
  const auto expected = sines_through(engine, block, 256, {0.9f, 0.9f}, {0.01f, 0.01f});
  ASSERT_EQ(instance->process(block.process(256)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(block.out(0)[i], expected[0][i]) << i;
}

// Values no parameter can hold. A host that sends one must not leave the engine running
// something other than what the host and the editor read back, now or after re-activation.
TEST_F(PluginTest, NonFiniteHostValuesChangeNothing) {
  enum class Route { Process, ActiveFlush, InactiveFlush };
  struct Row {
    const char* name;
    double value;
    Route route;
  };
  constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
  constexpr double INF = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {"NaN through process", NAN_VALUE, Route::Process},
      {"NaN through the active flush", NAN_VALUE, Route::ActiveFlush},
      {"NaN through the inactive flush", NAN_VALUE, Route::InactiveFlush},
      {"+inf through process", INF, Route::Process},
      {"-inf through the active flush", -INF, Route::ActiveFlush},
      {"+inf through the inactive flush", INF, Route::InactiveFlush},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    instance.reset();
    auto created = orvane::host::PluginInstance::create(*file, host);
    ASSERT_TRUE(created);
    instance.emplace(std::move(*created));

    // Stereo and Gain: a NaN Stereo reads as Linked in the model but runs Mono in the engine.
    AudioBlock block(2, 2, 256);
    block.in_events.push_value(0, 8, row.value);
    block.in_events.push_value(0, 1, row.value);
    const auto* p = &params();
    if (row.route == Route::InactiveFlush) p->flush(plugin(), block.in_events.input(), block.out_events.output());
    ASSERT_TRUE(instance->activate(RATE, 1, 16384));
    if (row.route == Route::ActiveFlush) {
      instance->on_audio([&] { p->flush(plugin(), block.in_events.input(), block.out_events.output()); });
    }
    if (row.route != Route::Process) block.in_events.clear();

    // Each activation must sound like the defaults, and the host must read the defaults.
    for (int activation = 0; activation < 2; ++activation) {
      SCOPED_TRACE(activation == 0 ? "first activation" : "after re-activation");
      ostrel::OstrelEngine engine = reference_engine();
      const auto expected = sines_through(engine, block, 256, {0.9f, 0.3f}, {0.013f, 0.021f});
      ASSERT_EQ(instance->process(block.process(256)), abi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
      for (uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(block.out(0)[i], expected[0][i]) << "frame " << i;
        ASSERT_EQ(block.out(1)[i], expected[1][i]) << "frame " << i;
      }
      double stereo = -1, gain = -1;
      ASSERT_TRUE(params().get_value(plugin(), 8, &stereo));
      ASSERT_TRUE(params().get_value(plugin(), 1, &gain));
      EXPECT_EQ(stereo, 2.0) << "Linked";
      EXPECT_EQ(gain, 0.0);
      block.in_events.clear();
      instance->deactivate();
      ASSERT_TRUE(instance->activate(RATE, 1, 16384));
    }
  }
}

TEST_F(ProcessTest, ModulationIsHeardOnItsSampleAndNeverKept) {
  // Mix at 40 with modulation at three sample positions of one block: +30, then -50 (heard
  // as the floor, 0), then none; the engine split at the same frames hears exactly that.
  AudioBlock block(2, 2, 64);
  ostrel::OstrelEngine engine = reference_engine();
  const uint32_t mix = ostrel::index(ostrel::Param::Mix);
  const uint32_t stereo_id = ostrel::PARAMS[ostrel::index(ostrel::Param::Stereo)].id;
  for (int b = 0; b < 4; ++b) {
    block.in_events.clear();
    block.out_events.clear();
    if (b == 1) {
      block.in_events.push_value(0, 7, 40.0);
      const Change changes[] = {{0, mix, 40.0f}};
      expect_as_engine(block, engine, b, changes);
    } else if (b == 2) {
      block.in_events.push_mod(10, 7, 30.0);
      block.in_events.push_mod(20, stereo_id, 1.0);  // a stepped parameter takes none
      block.in_events.push_mod(30, 7, -50.0);
      block.in_events.push_mod(50, 7, 0.0);
      const Change changes[] = {{10, mix, 70.0f}, {30, mix, 0.0f}, {50, mix, 40.0f}};
      expect_as_engine(block, engine, b, changes);
      EXPECT_EQ(block.out_events.size(), 0u) << "nothing goes back to the host";
    } else {
      expect_as_engine(block, engine, b, {});
    }
    EXPECT_EQ(value_of(7), b == 0 ? 100.0 : 40.0) << "the host's value is the base";
  }
}

TEST_F(ProcessTest, ModulationIsNeverSaved) {
  AudioBlock block(2, 2, 64);
  block.in_events.push_mod(0, 4, 3.0);  // Bit Depth 4 heard as 7
  ASSERT_NE(instance->process(block.process(64)), abi::CLAP_PROCESS_ERROR);
  block.in_events.clear();
  ASSERT_NE(instance->process(block.process(64)), abi::CLAP_PROCESS_ERROR);
  EXPECT_EQ(value_of(4), 4.0);

  const auto* state = instance->extension<abi::clap_plugin_state>(abi::CLAP_EXT_STATE);
  std::vector<uint8_t> blob;
  const abi::clap_ostream out{&blob, [](const abi::clap_ostream* s, const void* data, uint64_t size) noexcept {
                                auto& bytes = *static_cast<std::vector<uint8_t>*>(s->ctx);
                                bytes.insert(bytes.end(), static_cast<const uint8_t*>(data),
                                             static_cast<const uint8_t*>(data) + size);
                                return static_cast<int64_t>(size);
                              }};
  ASSERT_TRUE(state->save(plugin(), &out));
  float saved = 0;
  std::memcpy(&saved, blob.data() + 12 + 3 * 8 + 4, 4);  // the fourth record: id 4, its value
  EXPECT_EQ(saved, 4.0f);
}

TEST_F(PluginTest, ContinuousParametersAreModulatable) {
  for (uint32_t i = 0; i < ostrel::PARAMS.size(); ++i) {
    SCOPED_TRACE(ostrel::PARAMS[i].name);
    abi::clap_param_info info{};
    ASSERT_TRUE(params().get_info(plugin(), i, &info));
    EXPECT_EQ((info.flags & abi::CLAP_PARAM_IS_MODULATABLE) != 0, !ostrel::PARAMS[i].kind.is_discrete());
  }
}

TEST_F(ProcessTest, AudioThreadNeverAllocates) {
  AudioBlock block(2, 2, 512);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto* p = &params();
  const uint64_t before = orvane::host::audio_allocations() + orvane::host::audio_frees();
  for (int b = 0; b < 3000; ++b) {
    const uint32_t frames = 1 + static_cast<uint32_t>(unit(rng) * 511);
    fill_sine(block.in(0), frames, 0.9f, 0.013f, static_cast<uint32_t>(b) * 512);
    fill_sine(block.in(1), frames, 0.5f, 0.021f, static_cast<uint32_t>(b) * 512);
    block.in_events.clear();
    for (uint32_t t = 0; t < frames; t += 37) {
      const uint32_t index = static_cast<uint32_t>(unit(rng) * 10) % 10;
      const auto& param_spec = ostrel::PARAMS[index];
      block.in_events.push_value(t, param_spec.id, param_spec.min + (param_spec.max - param_spec.min) * unit(rng));
      // Values that are dropped on arrival take the same allocation-free path.
      if (t % 3 == 0) block.in_events.push_value(t, param_spec.id, std::numeric_limits<double>::quiet_NaN());
      // So do modulation amounts, heard or dropped.
      block.in_events.push_mod(t, param_spec.id, (unit(rng) - 0.5) * (param_spec.max - param_spec.min));
      if (t % 5 == 0) block.in_events.push_mod(t, param_spec.id, std::numeric_limits<double>::infinity());
    }
    ASSERT_NE(instance->process(block.process(frames)), abi::CLAP_PROCESS_ERROR);
    if (b % 100 == 0) {
      instance->on_audio([&] { p->flush(plugin(), block.in_events.input(), block.out_events.output()); });
      instance->reset();
    }
  }
  EXPECT_EQ(orvane::host::audio_allocations() + orvane::host::audio_frees(), before);
}

}  // namespace process_test
}  // namespace ostrel_test
