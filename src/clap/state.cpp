// "clap.state" and "clap.state-context": the instance's values, zoom and editor record in
// the host's project. A state kept as a preset carries the sound and the preset record but
// not how the editor was looking, so a host preset never resizes the window it loads into.

#include <array>
#include <cerrno>
#include <limits>
#include <vector>

#include "clap/abi/ext/params.h"
#include "clap/abi/ext/state.h"
#include "clap/abi/ext/state_context.h"
#include "clap/extensions.h"
#include "clap/host_extension.h"
#include "clap/instance.h"
#include "clap/main_call.h"
#include "clap/report.h"
#include "shell/state_blob.h"

namespace orvane::clap {
namespace {

constexpr const char* BUSY = "editor state is busy";
constexpr size_t CHUNK = 4096;
// A stream may report an interruption (EINTR) any number of times; give up eventually
// rather than spin for ever on a broken one.
constexpr int MAX_INTERRUPTIONS = 1000;

// What a state is for: a preset drops the view, a project or a duplicate keeps everything.
enum class Context : uint8_t { Whole, Preset };

// A preset's share of the editor's record: the preset itself, not the view.
bool belongs_to_preset(const model::UiEntry& entry) { return entry.first.starts_with("preset."); }

bool interrupted(int64_t result) { return result < 0 && errno == EINTR; }

std::expected<std::vector<uint8_t>, std::string> read_all(const abi::clap_istream* stream) {
  std::vector<uint8_t> bytes;
  std::array<uint8_t, CHUNK> chunk;
  int interruptions = 0;
  for (;;) {
    errno = 0;
    const int64_t n = stream->read(stream, chunk.data(), chunk.size());
    if (n > 0 && static_cast<uint64_t>(n) <= chunk.size()) {
      bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
      continue;
    }
    if (n == 0) return bytes;
    if (interrupted(n) && ++interruptions < MAX_INTERRUPTIONS) continue;
    return std::unexpected("could not read state");
  }
}

std::expected<void, std::string> write_all(const abi::clap_ostream* stream, std::span<const uint8_t> bytes) {
  int interruptions = 0;
  while (!bytes.empty()) {
    errno = 0;
    const int64_t n = stream->write(stream, bytes.data(), bytes.size());
    if (n > 0 && static_cast<uint64_t>(n) <= bytes.size()) {
      bytes = bytes.subspan(static_cast<size_t>(n));
      continue;
    }
    if (interrupted(n) && ++interruptions < MAX_INTERRUPTIONS) continue;
    return std::unexpected("could not write state");
  }
  return {};
}

std::expected<void, std::string> save(Clap& clap, const abi::clap_ostream* stream, Context context) {
  MainThread& main = *clap.main();
  // Step 1: the model after a pump, so automation the audio side published is included.
  auto editor = main.pumped_editor();
  if (!editor) return std::unexpected(BUSY);
  // Step 2: values, zoom and the editor's record; a preset's zoom is not a number, which
  // every reader of the format takes as no zoom at all.
  auto entries = (*editor)->ui_state();
  float zoom = main.saved_zoom();
  if (context == Context::Preset) {
    std::erase_if(entries, [](const model::UiEntry& entry) { return !belongs_to_preset(entry); });
    zoom = std::numeric_limits<float>::quiet_NaN();
  }
  const auto bytes = shell::encode(clap.table(), (*editor)->model().values(), entries, zoom);
  editor.reset();
  // Step 3: the whole blob, however the host's stream takes it.
  return write_all(stream, bytes);
}

std::expected<void, std::string> load(Clap& clap, const abi::clap_istream* stream, Context context) {
  MainThread& main = *clap.main();
  const abi::clap_host* host = clap.host();

  // Step 1: read and decode; a refused blob changes nothing.
  const auto bytes = read_all(stream);
  if (!bytes) return std::unexpected(bytes.error());
  auto decoded = shell::decode(*bytes, clap.table(), clap.shared()->params);
  if (!decoded) {
    report_detail(clap.product().id(), decoded.error().text());
    return std::unexpected("invalid state (details on stderr)");
  }
  // A preset loads the same way whatever context saved it: sound and record, not the view.
  if (context == Context::Preset) {
    decoded->zoom.reset();
    if (decoded->entries) {
      std::erase_if(*decoded->entries, [](const model::UiEntry& e) { return !belongs_to_preset(e); });
    }
  }

  // Step 2: the values as one host change, then the editor's record.
  bool changed = false;
  {
    auto editor = main.pumped_editor();
    if (!editor) return std::unexpected(BUSY);
    std::vector<binding::HostValue> pairs;
    pairs.reserve(decoded->values.size());
    for (uint32_t i = 0; i < decoded->values.size(); ++i) pairs.push_back({i, decoded->values[i]});
    changed = (*editor)->handle_host(binding::HostSet{pairs});
    // Older blobs carry no editor record; the current one stays.
    if (decoded->entries) (*editor)->restore_ui_state(*decoded->entries);
  }

  // Step 3: the host's view of the values is stale now, unless the load changed none. Hosts
  // take a rescan as a change to the project, and reopening one must not look like an edit.
  const auto* params = host_extension<abi::clap_host_params>(host);
  if (changed && params != nullptr && params->rescan != nullptr) params->rescan(host, abi::CLAP_PARAM_RESCAN_VALUES);

  // Step 4: the zoom, asking the host for the room when a window is open.
  if (decoded->zoom) main.restore_zoom(*decoded->zoom);

  // Step 5: the audio side takes the values at the next process, or a flush if none comes.
  main.request_flush_if_wanted();
  return {};
}

bool state_save(const abi::clap_plugin* plugin, const abi::clap_ostream* stream) noexcept {
  return on_main(plugin, "clap_plugin_state.save", Needs::Init, false, [&](Clap& clap) {
    return stream != nullptr && stream->write != nullptr && reported(clap, save(clap, stream, Context::Whole));
  });
}

bool state_load(const abi::clap_plugin* plugin, const abi::clap_istream* stream) noexcept {
  return on_main(plugin, "clap_plugin_state.load", Needs::Init, false, [&](Clap& clap) {
    return stream != nullptr && stream->read != nullptr && reported(clap, load(clap, stream, Context::Whole));
  });
}

constexpr abi::clap_plugin_state STATE_EXTENSION{&state_save, &state_load};

Context context_of(uint32_t type) {
  return type == abi::CLAP_STATE_CONTEXT_FOR_PRESET ? Context::Preset : Context::Whole;
}

bool context_save(const abi::clap_plugin* plugin, const abi::clap_ostream* stream, uint32_t type) noexcept {
  return on_main(plugin, "clap_plugin_state_context.save", Needs::Init, false, [&](Clap& clap) {
    return stream != nullptr && stream->write != nullptr && reported(clap, save(clap, stream, context_of(type)));
  });
}

bool context_load(const abi::clap_plugin* plugin, const abi::clap_istream* stream, uint32_t type) noexcept {
  return on_main(plugin, "clap_plugin_state_context.load", Needs::Init, false, [&](Clap& clap) {
    return stream != nullptr && stream->read != nullptr && reported(clap, load(clap, stream, context_of(type)));
  });
}

constexpr abi::clap_plugin_state_context STATE_CONTEXT_EXTENSION{&context_save, &context_load};

}  // namespace

const abi::clap_plugin_state* state_extension() noexcept { return &STATE_EXTENSION; }
const abi::clap_plugin_state_context* state_context_extension() noexcept { return &STATE_CONTEXT_EXTENSION; }

}  // namespace orvane::clap
