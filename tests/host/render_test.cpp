// orvane-host render end to end: a real file through the real module.

#include "host/render.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/alloc_counter.h"
#include "host/demo_signal.h"
#include "host/test_files.h"

namespace {

namespace fs = std::filesystem;
using orvane::host::RenderRequest;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs whole renders on real files and judges them by what is on disk afterwards: samples, folder
// listings, file contents and the error text. The fixture gives each test a folder with a demo
// input, plus a second folder for files that would upset the exact listings. Several tests compare
// two renders sample for sample, so they rely on equal settings giving equal output. Samples are
// read back interleaved: in a stereo file, frame i has its left sample at index 2 * i.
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

using orvane::host::testing::contents;

// The process id in both folder names keeps test processes that run side by side apart; within one
// process, TearDown clears them for the next test.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ostrel-render-" + std::to_string(getpid()));
    aside = dir.string() + "-aside";
    fs::create_directories(dir);
    fs::create_directories(aside);
    // A fatal failure here makes GoogleTest skip the test body, so the tests can count on in.wav
    // being there.
    ASSERT_TRUE(orvane::host::write_demo_signal(dir / "in.wav"));
  }
  void TearDown() override {
    fs::remove_all(dir);
    fs::remove_all(aside);
  }

  RenderRequest request(const char* out) const {
    RenderRequest r;
    r.plugin = OSTREL_CLAP_PATH;
    r.input = dir / "in.wav";
    r.output = dir / out;
    return r;
  }
  // Returns bare names as a set, so folder order does not matter and a single stray file breaks an
  // equality check.
  std::set<fs::path> files() const {
    std::set<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
    return names;
  }
  // The one-line error of a render that must fail ("" after a failure of the test).
  static std::string failure_of(const RenderRequest& r) {
    const auto done = orvane::host::render(r);
    // An ASSERT macro cannot be used here, as it returns without a value; the result is therefore
    // tested again before its error is read.
    EXPECT_FALSE(done) << "the render succeeded";
    return done ? std::string() : done.error();
  }
  // For tests that put extra files of their own into dir, where an exact listing would be clumsy.
  bool partial_files_left() const {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".partial") return true;
    }
    return false;
  }

  fs::path dir;
  // Files a test needs that must not show up in `files()`.
  fs::path aside;
};

TEST_F(RenderTest, CrushesToTheRequestedGridWithAutomation) {
  RenderRequest r = request("out.wav");
  // The parameter is written "Bit Depth" elsewhere; the lower-case form must find it too.
  r.sets = {{"bit depth", "2"}, {"Stereo", "Separate"}};
  // Mix falls to 0 at 2 s, which is frame 96000. The first loop below reads frames 48000 to 95999,
  // all before the change, and the second reads the last second, well after it.
  r.automations = {{"Mix", {{"100", 0.0}, {"0", 2.0}}}};
  // 333 does not divide 96000 (288 * 333 = 95904), so with blocks counted from frame 0 the change
  // lands 96 frames into a block rather than at its start.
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
  // The crushed signal has only a handful of levels, so this many distinct values can come only
  // from the dry one.
  EXPECT_GT(dry_levels.size(), 1000u);
  EXPECT_EQ(files(), (std::set<fs::path>{"in.wav", "out.wav"}));
}

TEST_F(RenderTest, StateCarriesSettingsBetweenRuns) {
  RenderRequest first = request("a.wav");
  first.sets = {{"Bit Depth", "2.5"}, {"Gamma", "3"}, {"Crush Mode", "Symmetric"}};
  first.state_out = (dir / "settings.state").string();
  ASSERT_TRUE(orvane::host::render(first));
  // No settings are given here, so they can reach this render only through the state file.
  RenderRequest second = request("b.wav");
  second.state_in = first.state_out;
  ASSERT_TRUE(orvane::host::render(second));
  SF_INFO info{};
  EXPECT_EQ(read_all(first.output, info), read_all(second.output, info));
  // A render with default settings must differ; otherwise the equality above would hold even if
  // the state were ignored.
  RenderRequest plain = request("c.wav");
  ASSERT_TRUE(orvane::host::render(plain));
  EXPECT_NE(read_all(first.output, info), read_all(plain.output, info));
}

TEST_F(RenderTest, FailuresLeaveNoOutput) {
  // Each row spoils a valid request in one place, so the error has one cause. Numbers must be read
  // to their end: a reader that stopped at the first odd character would take "0x10" as 0 and "1e"
  // as 1. "1e999" is well formed but beyond the largest double, about 1.8e308, and gets a message
  // of its own.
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
      {"number too large", [](RenderRequest& r) { r.sets = {{"Mix", "1e999"}}; }, "\"1e999\" is out of range for Mix"},
      {"number cut short", [](RenderRequest& r) { r.sets = {{"Gain", "0x10"}}; }, "\"0x10\" is not a value for Gain"},
      {"automated number cut short", [](RenderRequest& r) { r.automations = {{"Mix", {{"1e", 1.0}}}}; },
       "\"1e\" is not a value for Mix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderRequest r = request("out.wav");
    c.spoil(r);
    const auto done = orvane::host::render(r);
    ASSERT_FALSE(done);
    EXPECT_TRUE(done.error().starts_with(c.message_start)) << done.error();
    // Neither the output nor a temporary file may remain.
    EXPECT_EQ(files(), std::set<fs::path>{"in.wav"});
  }
}

TEST_F(RenderTest, ModulationSoundsLikeItsSumAndLeavesTheStateAlone) {
  // Bit Depth set to 4, modulated by +3 and then -2 and then nothing, sounds exactly like the
  // values 7, 2 and 4 automated at the same times; the saved state still holds 4.
  RenderRequest modulated = request("modulated.wav");
  modulated.sets = {{"Bit Depth", "4"}};
  modulated.modulations = {{"Bit Depth", {{"3", 0.5}, {"-2", 1.25}, {"0", 2.0}}}};
  modulated.state_out = (dir / "modulated.state").string();
  ASSERT_TRUE(orvane::host::render(modulated));
  RenderRequest automated = request("automated.wav");
  automated.sets = {{"Bit Depth", "4"}};
  automated.automations = {{"Bit Depth", {{"7", 0.5}, {"2", 1.25}, {"4", 2.0}}}};
  automated.state_out = (dir / "automated.state").string();
  ASSERT_TRUE(orvane::host::render(automated));
  RenderRequest plain = request("plain.wav");
  plain.sets = {{"Bit Depth", "4"}};
  plain.state_out = (dir / "plain.state").string();
  ASSERT_TRUE(orvane::host::render(plain));
  SF_INFO info{};
  EXPECT_EQ(read_all(modulated.output, info), read_all(automated.output, info));
  EXPECT_NE(read_all(modulated.output, info), read_all(plain.output, info));
  EXPECT_EQ(contents(*modulated.state_out), contents(*plain.state_out)) << "modulation is never saved";
}

TEST_F(RenderTest, APresetFileSoundsLikeItsValues) {
  const fs::path preset = aside / "Warm.preset";
  std::ofstream(preset) << "# orvane preset\nformat = 1\nproduct = Ostrel\nversion = 0.3.1\nname = Warm\n"
                           "p4 = 2.5\np3 = 0.5\n";
  RenderRequest loaded = request("preset.wav");
  loaded.preset = preset.string();
  ASSERT_TRUE(orvane::host::render(loaded));
  RenderRequest set = request("set.wav");
  set.sets = {{"Bit Depth", "2.5"}, {"Gamma", "0.5"}};
  ASSERT_TRUE(orvane::host::render(set));
  SF_INFO info{};
  EXPECT_EQ(read_all(loaded.output, info), read_all(set.output, info));

  struct Row {
    const char* what;
    std::string preset;
    std::string message;
  };
  std::ofstream(aside / "Broken.preset") << "garbage\n";
  const Row rows[] = {
      {"unreadable file", (aside / "Broken.preset").string(),
       "cannot load the preset " + (aside / "Broken.preset").string() + ": line 1: expected `key = value`, found \"garbage\""},
      {"unknown key", "factory:Nowhere/None", "cannot load the preset factory:Nowhere/None: no factory preset Nowhere/None"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RenderRequest r = request("out.wav");
    r.preset = row.preset;
    EXPECT_EQ(failure_of(r), row.message);
    EXPECT_FALSE(fs::exists(r.output));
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

  std::vector<std::string> more = {"P", "in.wav", "out.wav", "--modulate", "Mix=-20@0,0@2", "--preset", "factory:Lead/Bright"};
  std::vector<char*> more_argv;
  for (auto& s : more) more_argv.push_back(s.data());
  const auto m = orvane::host::parse_render_args(more_argv);
  ASSERT_TRUE(m) << m.error();
  ASSERT_EQ(m->modulations.size(), 1u);
  EXPECT_EQ(m->modulations[0].first, "Mix");
  EXPECT_EQ(m->modulations[0].second[0].value, "-20");
  EXPECT_EQ(m->modulations[0].second[1].seconds, 2.0);
  EXPECT_EQ(m->preset, "factory:Lead/Bright");
  EXPECT_TRUE(m->automations.empty());

  const std::vector<std::vector<std::string>> bad = {
      {"P", "in.wav"},
      {"P", "in.wav", "out.wav", "--block", "0"},
      {"P", "in.wav", "out.wav", "--block"},
      {"P", "in.wav", "out.wav", "--set", "Gain"},
      {"P", "in.wav", "out.wav", "--automate", "Mix=5"},
      {"P", "in.wav", "out.wav", "--automate", "Mix=5@-1"},
      {"P", "in.wav", "out.wav", "--automate", "Mix=5@inf"},
      {"P", "in.wav", "out.wav", "--automate", "Mix=5@nan"},
      {"P", "in.wav", "out.wav", "--automate", "Mix=5@1e999"},
      {"P", "in.wav", "out.wav", "--wobble"},
      {"P", "in.wav", "out.wav", "--modulate", "Mix=5"},
      {"P", "in.wav", "out.wav", "--modulate", "Mix=5@-1"},
      {"P", "in.wav", "out.wav", "--preset"},
  };
  for (auto args : bad) {
    std::vector<char*> v;
    for (auto& s : args) v.push_back(s.data());
    EXPECT_FALSE(orvane::host::parse_render_args(v)) << args.back();
  }
}

TEST_F(RenderTest, AutomationPastTheEndNeverApplies) {
  RenderRequest plain = request("plain.wav");
  plain.sets = {{"Bit Depth", "2"}};
  ASSERT_TRUE(orvane::host::render(plain));
  SF_INFO info{};
  const auto expected = read_all(plain.output, info);
  // The input has 192000 frames, numbered to 191999, so 4.0 s is the first frame past the end.
  // 1e15 s is 4.8e19 frames, more than 64 bits can count, and converting such a double to an
  // integer is undefined in C++; the time must be bounded before it becomes a frame number.
  struct Row {
    const char* name;
    double seconds;
  } rows[] = {{"at the last frame's end", 4.0}, {"far beyond", 1e15}, {"beyond any frame count", 1e300}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RenderRequest r = request("out.wav");
    r.sets = plain.sets;
    // A Mix of 0 would bring back the dry signal, so a point applied by mistake shows in the
    // samples.
    r.automations = {{"Mix", {{"0", row.seconds}}}};
    ASSERT_TRUE(orvane::host::render(r));
    EXPECT_EQ(read_all(r.output, info), expected);
  }
}

TEST_F(RenderTest, EveryEventOfACrowdedBlockArrives) {
  // A thousand changes at one instant, the last one to a dry mix: only the last may count,
  // so the result must match that change alone.
  RenderRequest single = request("single.wav");
  single.sets = {{"Bit Depth", "2"}};
  single.automations = {{"Mix", {{"0", 1.0}}}};
  ASSERT_TRUE(orvane::host::render(single));
  RenderRequest crowded = request("crowded.wav");
  crowded.sets = single.sets;
  crowded.automations = {{"Mix", std::vector<orvane::host::AutomationPoint>(999, {"100", 1.0})}};
  // The only dry point comes last. A list that ran full, or a sort that did not keep the order of
  // equal times, would leave Mix at 100 and change the audio from frame 48000 on.
  crowded.automations[0].second.push_back({"0", 1.0});
  ASSERT_TRUE(orvane::host::render(crowded));
  SF_INFO info{};
  EXPECT_EQ(read_all(crowded.output, info), read_all(single.output, info));
}

TEST_F(RenderTest, TheAudioThreadNeverAllocatesAndNoCallIsOffItsThread) {
  RenderRequest r = request("out.wav");
  r.sets = {{"Bit Depth", "3"}, {"Stereo", "Linked"}};
  r.automations = {{"Mix", {{"0", 0.0}, {"100", 0.5}, {"40", 1.0}}}, {"Decay", {{"250ms", 2.0}}}};
  r.block = 100;
  r.state_out = (dir / "out.state").string();
  // Compared as a difference, since earlier tests in this process may already have moved the
  // counter.
  const uint64_t before = orvane::host::audio_allocations();
  ::testing::internal::CaptureStderr();
  const auto done = orvane::host::render(r);
  // Fetched before the assertions, which could otherwise leave the test with the capture still
  // running.
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(orvane::host::audio_allocations(), before);
  // The plug-in logs a warning for every call it receives on the wrong thread.
  EXPECT_EQ(log, "");
}

TEST_F(RenderTest, OutputsNeverReplaceInputs) {
  const std::string original = contents(dir / "in.wav");
  fs::create_symlink(dir / "in.wav", dir / "link.wav");
  fs::create_hard_link(dir / "in.wav", dir / "hard.wav");
  // The plug-in row aims the output at this copy, so a failing check cannot destroy the real
  // module.
  fs::copy_file(OSTREL_CLAP_PATH, aside / "Ostrel.clap");
  const std::string plugin = contents(aside / "Ostrel.clap");
  struct Row {
    const char* name;
    // These lambdas capture the fixture's folders, which a plain function pointer could not do.
    std::function<void(RenderRequest&)> aim;
  } rows[] = {
      {"the same path", [&](RenderRequest& r) { r.output = r.input; }},
      {"another spelling", [&](RenderRequest& r) { r.output = (dir / "." / "in.wav").string(); }},
      {"a symbolic link", [&](RenderRequest& r) { r.output = (dir / "link.wav").string(); }},
      {"a hard link", [&](RenderRequest& r) { r.output = (dir / "hard.wav").string(); }},
      {"the state output", [&](RenderRequest& r) { r.state_out = r.input; }},
      {"the plug-in", [&](RenderRequest& r) { r.output = r.plugin = (aside / "Ostrel.clap").string(); }},
      {"both outputs alike", [&](RenderRequest& r) { r.state_out = (dir / "." / "out.wav").string(); }},
  };
  // Comparing paths as text would miss most rows, and a hard link shares only the underlying file,
  // not a path. In the last row out.wav does not exist yet, so there is no file to compare and the
  // two spellings themselves must be recognised as one.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RenderRequest r = request("out.wav");
    row.aim(r);
    EXPECT_THAT(failure_of(r), AllOf(StartsWith("cannot write "), HasSubstr("is the same file as")));
    // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
    EXPECT_TRUE(contents(dir / "in.wav") == original) << "the input was replaced";
    EXPECT_TRUE(contents(aside / "Ostrel.clap") == plugin) << "the plug-in was replaced";
    EXPECT_FALSE(fs::exists(dir / "out.wav"));
    EXPECT_FALSE(partial_files_left());
  }
}

TEST_F(RenderTest, StateInputsThatAreNotSmallFilesAreRefused) {
  std::ofstream(aside / "empty.state").flush();
  // Sparse: takes no room on disk.
  std::ofstream(aside / "huge.state").flush();
  // 17 MiB, one more than the limit named in the message.
  fs::resize_file(aside / "huge.state", 17u << 20);
  struct Row {
    const char* name;
    fs::path path;
    std::string message;
  } rows[] = {
      {"a folder", aside, "cannot read " + aside.string() + ": not a regular file"},
      {"an empty file", aside / "empty.state", "the plug-in refused the state in " + (aside / "empty.state").string()},
      {"a huge file", aside / "huge.state",
       "cannot read " + (aside / "huge.state").string() + ": larger than a plug-in state can be (16 MiB)"},
  };
  // The empty file gets past the reading checks and is turned down by the plug-in itself, hence
  // its different message.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RenderRequest r = request("out.wav");
    r.state_in = row.path.string();
    EXPECT_THAT(failure_of(r), StartsWith(row.message));
    EXPECT_EQ(files(), std::set<fs::path>{"in.wav"});
  }
}

TEST_F(RenderTest, StateIsSavedOnlyWithTheAudio) {
  // The output name is taken by a folder, so the audio cannot be put in place at the end.
  fs::create_directory(dir / "taken");
  RenderRequest r = request("taken");
  r.state_out = (dir / "out.state").string();
  EXPECT_THAT(failure_of(r), StartsWith("cannot write " + r.output));
  // No out.state: settings put in place before the audio would be left behind without the sound
  // they belong to.
  EXPECT_EQ(files(), (std::set<fs::path>{"in.wav", "taken"}));
}

TEST_F(RenderTest, AFullDiskKeepsTheOldOutputAndState) {
  std::ofstream(dir / "out.wav") << "an older take";
  std::ofstream(dir / "out.state") << "older settings";
  RenderRequest r = request("out.wav");
  r.state_out = (dir / "out.state").string();
  {
    // Four seconds of stereo are 384000 samples, which cannot fit in 65536 bytes even at one byte
    // each, so writing the audio fails partway. The limit lasts only for this block.
    orvane::host::testing::FileSizeLimit full(64 * 1024);
    EXPECT_THAT(failure_of(r), StartsWith("cannot write " + r.output));
  }
  EXPECT_TRUE(contents(dir / "out.wav") == "an older take") << "the old output was replaced";
  EXPECT_TRUE(contents(dir / "out.state") == "older settings") << "the old state was replaced";
  EXPECT_EQ(files(), (std::set<fs::path>{"in.wav", "out.wav", "out.state"}));
}

TEST_F(RenderTest, TemporaryFilesAreNeverOpenedThroughALink) {
  // A link planted where the temporary output used to be named, pointing at a file the
  // render must never touch.
  std::ofstream(aside / "victim") << "keep me";
  const fs::path planted = dir / (".out.wav." + std::to_string(getpid()) + ".partial");
  fs::create_symlink(aside / "victim", planted);
  RenderRequest r = request("out.wav");
  r.state_out = (dir / "out.state").string();
  fs::create_symlink(aside / "victim", dir / ("out.state." + std::to_string(getpid()) + ".partial"));
  // Names already taken must not make the render fail either; it has to find free ones.
  ASSERT_TRUE(orvane::host::render(r));
  EXPECT_TRUE(contents(aside / "victim") == "keep me") << "written through the link";
  SF_INFO info{};
  // Two channels of four seconds at 48000 Hz: the complete audio, 384000 samples.
  EXPECT_EQ(read_all(r.output, info).size(), 2u * 4 * 48000);
  // The render may clean up only temporaries it made itself, so the planted link is still there.
  EXPECT_TRUE(fs::is_symlink(planted));
}

}  // namespace
