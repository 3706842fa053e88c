#include "editor/drop_import.h"

#include <fmt/format.h>

#include <deque>
#include <mutex>
#include <utility>
#include <variant>

#include "editor/editor_state.h"
#include "model/preset.h"
#include "presets/import_file.h"
#include "presets/library.h"

namespace orvane::editor {

// One dropped file as the reader left it: why it could not be had, left out by the byte
// limit, or its parsed contents.
struct DropImport::Read {
  struct Failed {
    std::string notice;
  };
  struct LeftOut {};
  std::variant<Failed, LeftOut, model::Preset, presets::Library> content;
};

// What the editor's thread and the reader share; the mutex is held only to move one path
// or one read file across, never while reading or parsing.
struct DropImport::Shared {
  std::mutex mutex;
  std::deque<std::string> paths;
  std::deque<Read> read;
  // True from the moment paths are queued for a reader until it has taken the last one.
  bool reading = false;
  // The reader's own: bytes read so far, and whether the byte limit has been reached.
  size_t bytes = 0;
  bool full = false;
};

DropImport::Read DropImport::read_file(Shared& shared, const std::string& path) {
  // Once one file did not fit, the rest are left out too, however small.
  if (shared.full) return {Read::LeftOut{}};
  auto text = presets::read_import_file(path);
  if (!text) return {Read::Failed{import_failed(text.error())}};
  if (shared.bytes + text->size() > DROP_BYTE_LIMIT) {
    shared.full = true;
    return {Read::LeftOut{}};
  }
  shared.bytes += text->size();
  if (presets::is_library(*text)) {
    auto library = presets::parse_library(*text);
    if (!library) return {Read::Failed{import_failed(library.error())}};
    return {std::move(*library)};
  }
  auto preset = model::Preset::parse(*text);
  if (!preset) return {Read::Failed{import_failed(preset.error())}};
  return {std::move(*preset)};
}

void DropImport::read_files(std::stop_token stop, std::shared_ptr<Shared> shared) {
  while (true) {
    std::string path;
    {
      const std::scoped_lock lock(shared->mutex);
      if (shared->paths.empty() || stop.stop_requested()) {
        shared->reading = false;
        return;
      }
      path = std::move(shared->paths.front());
      shared->paths.pop_front();
    }
    Read read = read_file(*shared, path);
    const std::scoped_lock lock(shared->mutex);
    shared->read.push_back(std::move(read));
  }
}

DropImport::DropImport() : shared_(std::make_shared<Shared>()) {}

DropImport::~DropImport() = default;

void DropImport::add(const std::vector<std::string>& paths) {
  std::vector<std::string> fresh;
  for (const std::string& path : paths) {
    // The same file named twice in one drop is imported once. Past the limit nothing more
    // is remembered, so a list of many thousand names costs one look-up each.
    if (queued_ == DROP_FILE_LIMIT) {
      if (!seen_.contains(path)) ++left_out_;
      continue;
    }
    if (!seen_.insert(path).second) continue;
    ++queued_;
    fresh.push_back(path);
  }
  if (fresh.empty()) return;
  bool start = false;
  {
    const std::scoped_lock lock(shared_->mutex);
    shared_->paths.insert(shared_->paths.end(), fresh.begin(), fresh.end());
    start = !std::exchange(shared_->reading, true);
  }
  // A reader that found nothing left has ended or is ending; joining it takes no time.
  if (start) reader_ = std::jthread(read_files, shared_);
}

std::optional<std::string> DropImport::step(EditorState& state) {
  if (importer_) {
    // The store may have been taken away between ticks.
    if (!state.preset().store()) {
      last_ = import_failed("this editor keeps no user presets");
    } else if (!importer_->step(*state.preset().store(), DROP_PRESETS_PER_TICK, DROP_TEXT_PER_TICK)) {
      return std::nullopt;
    } else {
      last_ = importer_->result().summary();
    }
    importer_.reset();
    library_.reset();
    return std::nullopt;
  }
  std::optional<Read> next;
  bool idle = false;
  {
    const std::scoped_lock lock(shared_->mutex);
    if (!shared_->read.empty()) {
      next = std::move(shared_->read.front());
      shared_->read.pop_front();
    }
    idle = !next && shared_->read.empty() && !shared_->reading;
  }
  if (next) {
    apply(state, std::move(*next));
    return std::nullopt;
  }
  if (!idle) return std::nullopt;
  if (left_out_ == 0) return last_;
  const std::string limits =
      fmt::format("{} more file{} left out: one drop takes at most {} files and {} MiB", left_out_,
                  left_out_ == 1 ? "" : "s", DROP_FILE_LIMIT, DROP_BYTE_LIMIT >> 20);
  return last_.empty() ? limits : fmt::format("{} ({})", last_, limits);
}

void DropImport::apply(EditorState& state, Read read) {
  if (auto* failed = std::get_if<Read::Failed>(&read.content)) {
    last_ = std::move(failed->notice);
  } else if (std::holds_alternative<Read::LeftOut>(read.content)) {
    ++left_out_;
  } else if (const auto* preset = std::get_if<model::Preset>(&read.content)) {
    last_ = preset_import_notice(state.import_parsed_preset(*preset));
  } else if (auto refused = state.preset().library_refusal(std::get<presets::Library>(read.content))) {
    last_ = std::move(*refused);
  } else {
    // Its presets are written by the ticks that follow, a slice each.
    library_ = std::make_unique<presets::Library>(std::move(std::get<presets::Library>(read.content)));
    importer_ = std::make_unique<presets::LibraryImporter>(*library_, state.preset().app_version());
  }
}

}  // namespace orvane::editor
