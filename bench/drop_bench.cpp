// What a drop's uri-list costs the editor's thread when it arrives. The longest list X lets
// a drop carry is 4 MiB, about 97,000 lines; the editor reads its first MiB. Baselines in
// the same run: finding the lines of the whole list and nothing more (the floor of reading
// it once), and turning the whole list into paths (what reading all of it would cost).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstring>
#include <string>

#include "native/x11/uri_list.h"

namespace {

const std::string& longest_list() {
  static const std::string list = [] {
    std::string text;
    for (int i = 0; text.size() < (size_t{4} << 20); ++i) {
      text += fmt::format("file:///home/ana/Presets/Collection%20{}/Warm%20Pad%20{}.preset\r\n", i % 50, i);
    }
    return text;
  }();
  return list;
}

// Baseline: the lines found, nothing decoded.
void find_lines(benchmark::State& state) {
  const std::string& list = longest_list();
  for (auto _ : state) {
    size_t lines = 0;
    for (const char* at = list.data(); (at = static_cast<const char*>(std::memchr(at, '\n', list.data() + list.size() - at)));
         ++at) {
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}

// Baseline: the whole list turned into paths.
void uri_list_paths_whole(benchmark::State& state) {
  const std::string& list = longest_list();
  for (auto _ : state) {
    auto paths = orvane::native::x11::file_paths(list, "studio");
    benchmark::DoNotOptimize(paths);
  }
}

// What the editor reads of it.
void uri_list_paths_read(benchmark::State& state) {
  using namespace orvane::native::x11;
  const std::string_view list = whole_lines(std::string_view(longest_list()).substr(0, URI_LIST_LIMIT));
  for (auto _ : state) {
    auto paths = file_paths(list, "studio");
    benchmark::DoNotOptimize(paths);
  }
}

}  // namespace

BENCHMARK(find_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(uri_list_paths_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(uri_list_paths_read)->Unit(benchmark::kMillisecond);
