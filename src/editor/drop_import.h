#pragma once
// Files dropped on the editor, imported without stopping it. A drop may name a thousand
// files, or a library of ten thousand presets: reading and parsing happen on a reader
// thread of the drop's own, and the editor's tick applies what was read in bounded steps
// (one file, or one slice of a library's presets, per tick). The user is told once, when
// the whole drop is done. A drop is bounded: files past the count or the byte limit are
// left out, and the notice says so.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace orvane::presets {
struct Library;
class LibraryImporter;
}  // namespace orvane::presets

namespace orvane::editor {

class EditorState;

/// The most preset or library files one drop imports.
inline constexpr size_t DROP_FILE_LIMIT = 100;
/// The most bytes of files one drop reads, all files together.
inline constexpr size_t DROP_BYTE_LIMIT = size_t{32} << 20;
/// The most library folders and presets one tick creates and writes.
inline constexpr size_t DROP_PRESETS_PER_TICK = 64;
/// The preset text one tick checks, past which its slice of a library ends early.
inline constexpr size_t DROP_TEXT_PER_TICK = size_t{256} << 10;

/// One drop being imported, and any dropped while it still runs.
class DropImport {
 public:
  DropImport();
  DropImport(const DropImport&) = delete;
  DropImport& operator=(const DropImport&) = delete;
  /// Stops the reader after the file it is reading.
  ~DropImport();

  /// Queues preset and library files, each path once, up to the drop's file limit.
  void add(const std::vector<std::string>& paths);
  /// One tick's share of the work; the notice for the whole drop once it is all done.
  std::optional<std::string> step(EditorState& state);

 private:
  struct Shared;
  struct Read;
  // The reader thread: reads and parses the queued files until none is left.
  static void read_files(std::stop_token stop, std::shared_ptr<Shared> shared);
  static Read read_file(Shared& shared, const std::string& path);
  void apply(EditorState& state, Read read);

  std::shared_ptr<Shared> shared_;
  std::jthread reader_;
  std::unordered_set<std::string> seen_;
  size_t queued_ = 0;
  // The library whose presets the ticks are writing, and its importer.
  std::unique_ptr<presets::Library> library_;
  std::unique_ptr<presets::LibraryImporter> importer_;
  // The outcome of the last file, which the notice reports.
  std::string last_;
  size_t left_out_ = 0;
};

}  // namespace orvane::editor
