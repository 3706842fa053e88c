#include "native/dialogs/preset_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <expected>
#include <span>

#include <fmt/format.h>

#include "base/os_error.h"
#include "base/unique_fd.h"
#include "base/utf8.h"
#include "native/dialogs/desktop_dialogs.h"
#include "base/durable_file.h"
#include "presets/import_file.h"

namespace orvane::native {

using base::create_temporary;
using base::write_whole;
using base::Publish;
using base::publish;

namespace {

using presets::IoEvent;

struct DialogSettings {
  std::string_view title;
  std::string_view filter_name;
  std::span<const std::string_view> extensions;
};

constexpr std::array<std::string_view, 1> LIBRARY_FILES{"presetbank"};
constexpr std::array<std::string_view, 1> PRESET_FILES{"preset"};
constexpr std::array<std::string_view, 2> EITHER_FILE{"preset", "presetbank"};

constexpr DialogSettings LIBRARY_EXPORT{"Export User Presets", "Preset library", LIBRARY_FILES};
constexpr DialogSettings PRESET_EXPORT{"Export Preset", "Preset", PRESET_FILES};
constexpr DialogSettings IMPORT{"Import Presets", "Preset or library", EITHER_FILE};

DialogRequest dialog(DialogKind kind, const DialogSettings& settings, std::optional<uint64_t> parent,
                     std::string_view suggested_name) {
  FileFilter filter{std::string(settings.filter_name), {}};
  for (const std::string_view extension : settings.extensions) filter.extensions.emplace_back(extension);
  return {kind, std::string(settings.title), parent, std::string(suggested_name), std::move(filter)};
}

// The last path component as UTF-8 text, or the whole path when there is none.
std::string shown_name(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return base::replace_invalid_utf8(last.empty() ? path : last);
}

std::unexpected<std::string> export_failure(int code) { return std::unexpected(base::os_error(code)); }

// Writes `text` to a hidden file beside the existing regular file `path` and renames it over
// `path`, so the old content stays whole until the new content is on the disk. Nothing when
// the directory takes no new file (a sandbox may grant only the chosen path): the caller
// then writes in place.
std::optional<std::expected<void, std::string>> replace_beside(const std::string& path, std::string_view text,
                                                              const struct stat& old) {
  const size_t slash = path.find_last_of('/');
  const std::string dir_path = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const base::UniqueFd dir(::open(dir_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return std::nullopt;
  auto temporary = create_temporary(dir.get(), name);
  if (!temporary) return std::nullopt;
  auto undo = [&](int error) {
    ::unlinkat(dir.get(), temporary->name.c_str(), 0);
    return export_failure(error);
  };
  // The replacement keeps the old file's permissions, as a write in place would.
  if (::fchmod(temporary->file.get(), old.st_mode & 07777) != 0) return undo(errno);
  if (const auto error = write_whole(temporary->file.get(), text)) return undo(*error);
  if (::fdatasync(temporary->file.get()) != 0) return undo(errno);
  if (const int error = temporary->file.close(); error != 0) return undo(error);
  if (const auto error = publish(dir.get(), temporary->name, dir.get(), name, Publish::Replace)) return undo(*error);
  return std::expected<void, std::string>{};
}

// Writes exactly `text` to the chosen file. A pipe or device is refused before anything is
// written, never opened to block. An existing file's old content is never given up before
// the new content is known to fit: it is replaced through a file beside it, or, where only
// the chosen path may be written, overwritten in place after its space is reserved, so that
// a full disk fails before anything is lost. A new file that fails is removed.
std::expected<void, std::string> write_export(const std::string& path, std::string_view text) {
  // Step 1: create the file, or open the one there without truncating it.
  constexpr int FLAGS = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  base::UniqueFd file(::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0666));
  const bool created = static_cast<bool>(file);
  if (!file && errno == EEXIST) file = base::UniqueFd(::open(path.c_str(), FLAGS));
  if (!file) return export_failure(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return export_failure(errno);
  if (!S_ISREG(info.st_mode)) return std::unexpected(std::string("it isn't a regular file"));

  // Step 2: an existing file that is not a link (a rename would replace the link, not the
  // file it names) is replaced whole from beside it.
  struct stat entry {};
  if (!created && ::lstat(path.c_str(), &entry) == 0 && !S_ISLNK(entry.st_mode)) {
    if (auto replaced = replace_beside(path, text, info)) return *replaced;
  }

  // Step 3: in place. The space first: where it cannot be had, the old content stays. A
  // file system that cannot reserve space is written without the reservation.
  auto undo = [&](int error) {
    if (created) ::unlink(path.c_str());
    return export_failure(error);
  };
  if (!text.empty() && ::fallocate(file.get(), 0, 0, static_cast<off_t>(text.size())) != 0 &&
      errno != EOPNOTSUPP) {
    return undo(errno);
  }
  if (const auto error = write_whole(file.get(), text)) return undo(*error);
  if (::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0) return undo(errno);
  // A file system may report lost data only when the file closes.
  if (const int error = file.close(); error != 0) return undo(error);
  return {};
}

}  // namespace

DialogRequest export_dialog(std::string_view file_name, std::optional<uint64_t> parent) {
  const size_t dot = file_name.find_last_of('.');
  const bool library = dot != std::string_view::npos && file_name.substr(dot + 1) == "presetbank";
  return dialog(DialogKind::SaveFile, library ? LIBRARY_EXPORT : PRESET_EXPORT, parent, file_name);
}

DialogRequest import_dialog(std::optional<uint64_t> parent) {
  return dialog(DialogKind::OpenFile, IMPORT, parent, {});
}

void NativePresetIo::export_(std::string_view file_name, std::string_view text) {
  if (pending_) return;
  start(export_dialog(file_name, window_()), Export{std::string(text)});
}

void NativePresetIo::import_() {
  if (pending_) return;
  start(import_dialog(window_()), Import{});
}

void NativePresetIo::start(const DialogRequest& request, std::variant<Import, Export> kind) {
  pending_ = Pending{std::move(kind), dialogs_->start(request)};
}

std::optional<IoEvent> NativePresetIo::take_event() {
  if (pending_) {
    if (auto result = pending_->dialog->poll()) {
      const Pending done = std::move(*pending_);
      pending_.reset();
      if (auto event = finish(done, std::move(*result))) events_.push_back(std::move(*event));
    }
  }
  if (events_.empty()) return std::nullopt;
  IoEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

std::optional<IoEvent> NativePresetIo::finish(const Pending& pending, DialogResult result) {
  const auto* exported = std::get_if<Export>(&pending.request);
  auto failed = [&](std::string_view why) {
    return IoEvent::failed(exported != nullptr ? fmt::format("Couldn't export: {}", why)
                                               : fmt::format("Couldn't import: {}", why));
  };
  if (!result) return failed(result.error());
  if (!*result) return std::nullopt;
  const std::string& path = **result;
  if (exported == nullptr) {
    auto text = presets::read_import_file(path);
    if (!text) return failed(text.error());
    return IoEvent::imported(std::move(*text));
  }
  if (auto written = write_export(path, exported->text); !written) return failed(written.error());
  return IoEvent::exported(shown_name(path));
}

std::shared_ptr<presets::PresetIo> desktop_preset_io(NativePresetIo::WindowId window) {
  return std::make_shared<NativePresetIo>(std::make_unique<DesktopDialogs>(), std::move(window));
}

}  // namespace orvane::native
