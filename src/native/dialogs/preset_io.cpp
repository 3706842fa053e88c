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
#include "presets/import_file.h"

namespace orvane::native {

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

// Writes exactly `text` to the chosen file, in place (the place may be all a sandbox lets
// us write, so no temporary file beside it). A pipe or device is refused before anything
// is written, never opened to block. A write that fails removes the file it created, or
// leaves an existing file empty rather than holding half a preset.
std::expected<void, std::string> write_export(const std::string& path, std::string_view text) {
  // Step 1: create the file, or open the one there without truncating it yet.
  constexpr int FLAGS = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  base::UniqueFd file(::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0666));
  const bool created = static_cast<bool>(file);
  if (!file && errno == EEXIST) file = base::UniqueFd(::open(path.c_str(), FLAGS));
  if (!file) return std::unexpected(base::os_error(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return std::unexpected(base::os_error(errno));
  if (!S_ISREG(info.st_mode)) return std::unexpected(std::string("it isn't a regular file"));

  // Step 2: truncate and write everything.
  auto undo = [&](int error) {
    if (created) {
      ::unlink(path.c_str());
    } else if (file) {
      (void)::ftruncate(file.get(), 0);
    }
    return std::unexpected(base::os_error(error));
  };
  if (!created && ::ftruncate(file.get(), 0) != 0) return std::unexpected(base::os_error(errno));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(file.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return undo(errno);
    done += static_cast<size_t>(n);
  }
  // Step 3: a file system may report lost data only when the file closes.
  if (const int error = file.close(); error != 0) return undo(error);
  return {};
}

}  // namespace

DialogRequest export_dialog(std::string_view file_name, std::optional<uint64_t> parent) {
  const size_t dot = file_name.find_last_of('.');
  const bool library = dot != std::string_view::npos && file_name.substr(dot + 1) == "presetbank";
  return dialog(DialogKind::save_file, library ? LIBRARY_EXPORT : PRESET_EXPORT, parent, file_name);
}

DialogRequest import_dialog(std::optional<uint64_t> parent) {
  return dialog(DialogKind::open_file, IMPORT, parent, {});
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
