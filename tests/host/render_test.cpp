// orvane-host render end to end: a real file through the real module.

#include "host/render.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "host/demo_signal.h"

namespace {

namespace fs = std::filesystem;
using orvane::host::RenderRequest;

std::vector<float> read_all(const fs::path& path, SF_INFO& info) {
  info = {};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr) << path;
  if (f == nullptr) return {};
  std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  return samples;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ostrel-render-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(orvane::host::write_demo_signal(dir / "in.wav"));
  }
  void TearDown() override { fs::remove_all(dir); }

  RenderRequest request(const char* out) const {
    RenderRequest r;
    r.plugin = OSTREL_CLAP_PATH;
    r.input = dir / "in.wav";
    r.output = dir / out;
    return r;
  }
  std::set<fs::path> files() const {
    std::set<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
    return names;
  }

  fs::path dir;
};

TEST_F(RenderTest, CrushesToTheRequestedGridWithAutomation) {
  RenderRequest r = request("out.wav");
  r.sets = {{"bit depth", "2"}, {"Stereo", "Separate"}};
  r.automations = {{"Mix", {{"100", 0.0}, {"0", 2.0}}}};
  r.block = 333;
  ASSERT_TRUE(orvane::host::render(r));
  SF_INFO info{};
  const auto out = read_all(r.output, info);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.samplerate, 48000);
  ASSERT_EQ(info.frames, 4 * 48000);
  // While fully wet, 2 bits leave the levels +-1/3 and +-1 (only inputs near zero fade into
  // the unquantised signal); after the Mix change the dry signal comes back with all its values.
  SF_INFO in_info{};
  const auto in = read_all(r.input, in_info);
  std::set<float> dry_levels;
  for (size_t i = 48000; i < 96000; ++i) {
    if (std::fabs(in[2 * i]) < 0.05f) continue;
    const float level = std::fabs(out[2 * i]);
    ASSERT_TRUE(std::fabs(level - 1.0f / 3.0f) < 1e-6f || std::fabs(level - 1.0f) < 1e-6f) << out[2 * i];
  }
  for (size_t i = 3 * 48000; i < 4 * 48000; ++i) dry_levels.insert(out[2 * i]);
  EXPECT_GT(dry_levels.size(), 1000u);
  EXPECT_EQ(files(), (std::set<fs::path>{"in.wav", "out.wav"}));
}

TEST_F(RenderTest, StateCarriesSettingsBetweenRuns) {
  RenderRequest first = request("a.wav");
  first.sets = {{"Bit Depth", "2.5"}, {"Gamma", "3"}, {"Crush Mode", "Symmetric"}};
  first.state_out = (dir / "settings.state").string();
  ASSERT_TRUE(orvane::host::render(first));
  RenderRequest second = request("b.wav");
  second.state_in = first.state_out;
  ASSERT_TRUE(orvane::host::render(second));
  SF_INFO info{};
  EXPECT_EQ(read_all(first.output, info), read_all(second.output, info));
  RenderRequest plain = request("c.wav");
  ASSERT_TRUE(orvane::host::render(plain));
  EXPECT_NE(read_all(first.output, info), read_all(plain.output, info));
}

TEST_F(RenderTest, FailuresLeaveNoOutput) {
  struct Case {
    const char* name;
    void (*spoil)(RenderRequest&);
    const char* message_start;
  } cases[] = {
      {"unknown name", [](RenderRequest& r) { r.sets = {{"Loud", "3"}}; }, "unknown parameter \"Loud\""},
      {"bad value", [](RenderRequest& r) { r.sets = {{"Stereo", "wide"}}; }, "\"wide\" is not a value for Stereo"},
      {"missing input", [](RenderRequest& r) { r.input += ".nope"; }, "cannot read "},
      {"missing plug-in", [](RenderRequest& r) { r.plugin = "/nowhere/x.clap"; }, "cannot load /nowhere/x.clap"},
      {"bad state", [](RenderRequest& r) { r.state_in = r.input; }, "the plug-in refused the state in "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderRequest r = request("out.wav");
    c.spoil(r);
    const auto done = orvane::host::render(r);
    ASSERT_FALSE(done);
    EXPECT_TRUE(done.error().starts_with(c.message_start)) << done.error();
    EXPECT_EQ(files(), std::set<fs::path>{"in.wav"});
  }
}

TEST(RenderArgs, ParsesAndRefuses) {
  std::vector<std::string> ok = {"P", "in.wav", "out.wav", "--set", "Gain=3", "--automate", "Mix=0@0,100@1.5",
                                 "--block", "64"};
  std::vector<char*> argv;
  for (auto& s : ok) argv.push_back(s.data());
  const auto r = orvane::host::parse_render_args(argv);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->block, 64u);
  ASSERT_EQ(r->automations.size(), 1u);
  EXPECT_EQ(r->automations[0].second.size(), 2u);
  EXPECT_EQ(r->automations[0].second[1].seconds, 1.5);

  const std::vector<std::vector<std::string>> bad = {
      {"P", "in.wav"},
      {"P", "in.wav", "out.wav", "--block", "0"},
      {"P", "in.wav", "out.wav", "--block"},
      {"P", "in.wav", "out.wav", "--set", "Gain"},
      {"P", "in.wav", "out.wav", "--automate", "Mix=5"},
      {"P", "in.wav", "out.wav", "--automate", "Mix=5@-1"},
      {"P", "in.wav", "out.wav", "--wobble"},
  };
  for (auto args : bad) {
    std::vector<char*> v;
    for (auto& s : args) v.push_back(s.data());
    EXPECT_FALSE(orvane::host::parse_render_args(v)) << args.back();
  }
}

}  // namespace
