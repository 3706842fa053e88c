#pragma once
// How the editor reaches the platform for preset files: save and open dialogs, drops
// that are not file lists, and sharing. Requests that wait for the user finish later
// and are collected by polling `take_event` from the editor's tick.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/input.h"

namespace orvane::presets {

/// What one asynchronous import or export finally produced.
struct IoEvent {
  enum class Kind : uint8_t {
    /// `text` is the whole contents of the file the user picked.
    Imported,
    /// `text` is the last path component of the file that was written.
    Exported,
    /// `text` is the message for the user.
    Failed,
  };
  Kind kind = Kind::Failed;
  std::string text;

  /// An import that delivered `contents`.
  static IoEvent imported(std::string contents) { return {Kind::Imported, std::move(contents)}; }
  /// An export that wrote the file `file_name`.
  static IoEvent exported(std::string file_name) { return {Kind::Exported, std::move(file_name)}; }
  /// A request that ended in `message`.
  static IoEvent failed(std::string message) { return {Kind::Failed, std::move(message)}; }

  friend bool operator==(const IoEvent&, const IoEvent&) = default;
};

/// The platform's preset file services, used on the editor's thread; dispatch-table order.
/// `export` is a C++ keyword, so both dialog requests carry a trailing underscore.
class PresetIo {
 public:
  virtual ~PresetIo() = default;

  /// Asks where to save `text` (suggesting `file_name`), then saves it.
  virtual void export_(std::string_view file_name, std::string_view text) = 0;
  /// Asks for a file to import.
  virtual void import_() = 0;
  /// Takes a drop that is not a list of files; true when taken.
  virtual bool import_dropped(const core::DropPayload::Items& /*items*/) { return false; }
  /// Whether `share` can work here.
  virtual bool can_share() const { return false; }
  /// Hands `text` to the platform's sharing facility.
  virtual std::expected<void, std::string> share(std::string_view /*text*/) {
    return std::unexpected(std::string("sharing isn't available here"));
  }
  /// The next finished outcome, if any.
  virtual std::optional<IoEvent> take_event() = 0;
};

}  // namespace orvane::presets
