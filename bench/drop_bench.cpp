// What a drop's uri-list costs the editor's thread when it arrives: the longest list a drop
// carries (4 MiB, about 97,000 lines) turned into paths. Baseline in the same run: finding
// the same lines and nothing more, the floor of reading the list once.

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

void uri_list_paths(benchmark::State& state) {
  const std::string& list = longest_list();
  for (auto _ : state) {
    auto paths = orvane::native::x11::file_paths(list, "studio");
    benchmark::DoNotOptimize(paths);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}

}  // namespace

BENCHMARK(find_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(uri_list_paths)->Unit(benchmark::kMillisecond);
