// What the preset browser costs over a real preset directory of 100 or 2,000 presets in 20
// folders: opening it (the store read, both lists built, the first frame with the browser),
// one keystroke in its search field (every preset's name matched again and the list
// redrawn) and one pointer move between two rows (two rows repainted). The baseline is a
// full frame of the bare faceplate at the same zoom, 2 (2580 x 300 pixels).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fmt/format.h>
#include <memory>

#include "editor/browser/preset_browser.h"
#include "native/dir_store.h"
#include "snapshot/view_frame.h"

namespace {

namespace fs = std::filesystem;
using orvane::core::Key;
using orvane::core::RawInput;
using orvane::core::RawKind;
using ostrel::snapshot::ViewFrame;

constexpr float ZOOM = 2.0f;
constexpr int FOLDERS = 20;

// Ostrel's editor over a scratch preset directory holding `count` presets, removed after.
class Library {
 public:
  explicit Library(int count)
      : root_(fs::temp_directory_path() / fmt::format("ostrel-browser-bench-{}-{}", ::getpid(), count)) {
    fs::remove_all(root_);
    auto& state = frame.state();
    state.preset().attach_store(std::make_unique<orvane::native::DirStore>(root_), {});
    for (int i = 0; i < count; ++i) {
      const std::string name = fmt::format("Preset {:04}", i);
      const auto text = state.preset().capture_preset(name, state.model()).to_text(state.model().params());
      (void)state.preset().store()->write(orvane::presets::PresetPath(fmt::format("Folder {:02}", i % FOLDERS), name), text);
    }
    // The browser opens on the folder of the current preset, a folder of count / 20.
    state.preset().rename("Preset 0000");
    state.preset().set_place(orvane::editor::UserPlace{"Folder 00"});
    frame.set_scale(ZOOM);
    frame.render();
  }
  ~Library() { fs::remove_all(root_); }

  void open() { frame.view().open_panel(frame.state(), orvane::editor::browser_for(frame.state())); }
  void send(RawInput input) { frame.send(std::move(input)); }

  ViewFrame frame;

 private:
  fs::path root_;
};

RawInput key(Key key, double t) { return {RawKind::Key{key, {}, true}, t}; }

void browser_baseline_full_frame(benchmark::State& state) {
  ViewFrame frame;
  frame.set_scale(ZOOM);
  frame.render();
  for (auto _ : state) {
    frame.set_scale(ZOOM);
    benchmark::DoNotOptimize(frame.render().size());
  }
}
BENCHMARK(browser_baseline_full_frame)->Unit(benchmark::kMicrosecond);

void browser_open(benchmark::State& state) {
  Library library(static_cast<int>(state.range(0)));
  double t = 0.0;
  for (auto _ : state) {
    library.open();
    benchmark::DoNotOptimize(library.frame.render().size());
    state.PauseTiming();
    library.send(key(Key::named(Key::Tag::Escape), t += 10));
    library.frame.render();
    state.ResumeTiming();
  }
}
BENCHMARK(browser_open)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Typing "7" and taking it back, alternately: each is one search of every name.
void browser_search_key(benchmark::State& state) {
  Library library(static_cast<int>(state.range(0)));
  library.open();
  library.frame.render();
  double t = 0.0;
  bool typed = false;
  for (auto _ : state) {
    library.send(key(typed ? Key::named(Key::Tag::Backspace) : Key::of_char(U'7'), t += 10));
    typed = !typed;
    benchmark::DoNotOptimize(library.frame.render().size());
  }
}
BENCHMARK(browser_search_key)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The pointer between the first two rows of the preset list.
void browser_hover_step(benchmark::State& state) {
  Library library(static_cast<int>(state.range(0)));
  library.open();
  library.frame.render();
  const auto browser = orvane::editor::browser_for(library.frame.state());
  const orvane::core::Rect list = browser->presets_rect();
  double t = 0.0;
  int row = 0;
  for (auto _ : state) {
    row = 1 - row;
    library.send({RawKind::Move{{}, {list.x + 60.0f, list.y + 12.0f + 18.0f * static_cast<float>(row)}}, t += 10});
    benchmark::DoNotOptimize(library.frame.render().size());
  }
}
BENCHMARK(browser_hover_step)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
