// The gui command line: what is read, and the one line each mistake gets.

#include "host/gui_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvane::host::parse_gui_args;
using ::testing::HasSubstr;

// Checks parse_gui_args by handing it word lists and looking at what comes back: a request with
// its fields filled in, or an error text. The helper makes the array of char pointers that the
// parser takes; they point into the caller's strings, so that vector must outlive them and stay
// unchanged meanwhile. The lists hold only the words after the command, with no program name in
// front.
std::vector<char*> argv_of(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return argv;
}

TEST(GuiArgs, ReadsEveryOption) {
  std::vector<std::string> args{"--zoom", "1.5", "p.clap", "--scale", "2", "--input", "in.wav", "--screenshot",
                                "out.png", "--state-in", "a.state", "--state-out", "b.state", "--preset",
                                "factory:Lead/Bright"};
  const auto argv = argv_of(args);
  const auto request = parse_gui_args(argv);
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->plugin, "p.clap");
  EXPECT_EQ(request->zoom, 1.5);
  EXPECT_EQ(request->scale, 2.0);
  EXPECT_EQ(request->input, "in.wav");
  EXPECT_EQ(request->screenshot, "out.png");
  EXPECT_EQ(request->state_in, "a.state");
  EXPECT_EQ(request->state_out, "b.state");
  EXPECT_EQ(request->preset, "factory:Lead/Bright");
}

TEST(GuiArgs, RefusesWithOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } rows[] = {
      {{}, "gui takes one PLUGIN"},
      {{"a.clap", "b.clap"}, "gui takes one PLUGIN"},
      {{"p.clap", "--zoom"}, "--zoom needs a value"},
      {{"p.clap", "--zoom", "0"}, "--zoom takes a factor from 0.1 to 8, not \"0\""},
      {{"p.clap", "--zoom", "nan"}, "--zoom takes a factor"},
      {{"p.clap", "--scale", "9"}, "--scale takes a factor"},
      {{"p.clap", "--scale", "2x"}, "--scale takes a factor"},
      {{"p.clap", "--size", "3"}, "unknown option --size"},
      {{"p.clap", "--preset"}, "--preset needs a value"},
  };
  for (auto row : rows) {
    SCOPED_TRACE(row.says);
    const auto argv = argv_of(row.args);
    const auto request = parse_gui_args(argv);
    ASSERT_FALSE(request);
    EXPECT_THAT(request.error(), HasSubstr(row.says));
  }
}

}  // namespace
