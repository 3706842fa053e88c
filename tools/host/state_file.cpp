/*
 * Moves a plug-in's state between a file and the plug-in's own load and save calls, always by way
 * of a buffer in memory. Loading reads the whole file first and then lets the plug-in pull from
 * the buffer; saving lets the plug-in push into a buffer and writes the file only once it reports
 * success. The stream callbacks are plain functions, so each finds its buffer through the stream's
 * ctx pointer. Both directions first require the state extension.
 */
#include "host/state_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "clap/abi/ext/state.h"
#include "base/unique_fd.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

const abi::clap_plugin_state* state_extension(const PluginInstance& instance) {
  return instance.extension<abi::clap_plugin_state>(abi::CLAP_EXT_STATE);
}

// The source of a load: `at` counts the bytes already handed out and never passes the size of
// `bytes`, which is borrowed and must outlive the load call.
struct Reader {
  const std::vector<char>* bytes;
  size_t at = 0;
};

struct Writer {
  std::vector<char> bytes;
};

std::expected<std::vector<char>, std::string> read_state_bytes(const std::string& path) {
  auto cannot = [&](std::string_view why) { return std::unexpected(fmt::format("cannot read {}: {}", path, why)); };
  // O_NONBLOCK: opening a FIFO must not wait for a writer before it is refused below.
  const base::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // errno is read at once, before another call can change it.
  if (!fd) return cannot(std::strerror(errno));
  struct stat st {};
  // Asks about the open descriptor and not the path, so the file that is checked is the file that
  // is read, even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) return cannot(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return cannot("not a regular file");
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<uint64_t>(st.st_size) > MAX_STATE_BYTES) {
    return cannot(fmt::format("larger than a plug-in state can be ({} MiB)", MAX_STATE_BYTES >> 20));
  }
  // The size seen bounds the read, so a file that grows meanwhile cannot outrun the limit.
  std::vector<char> bytes(static_cast<size_t>(st.st_size));
  size_t used = 0;
  // One read may return less than was asked for, so this goes on until the buffer is full or the
  // file ends; a read interrupted by a signal is simply repeated.
  while (used < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cannot(std::strerror(errno));
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  // A file that shrank after fstat ends early, and its unread tail of zeros must not reach the
  // plug-in as state.
  bytes.resize(used);
  return bytes;
}

}  // namespace

std::expected<void, std::string> load_state_file(const PluginInstance& instance, const std::string& path) {
  const auto* state = state_extension(instance);
  if (state == nullptr) return std::unexpected("the plug-in does not save or load state");
  const auto bytes = read_state_bytes(path);
  if (!bytes) return std::unexpected(bytes.error());
  Reader reader{&*bytes};
  const abi::clap_istream stream{&reader, [](const abi::clap_istream* s, void* buffer, uint64_t size) noexcept -> int64_t {
                                   auto& r = *static_cast<Reader*>(s->ctx);
                                   // A plug-in may ask for any size and gets at most what is left:
                                   // with 100 bytes in the file, reads of 64 return 64, then 36,
                                   // then 0, which marks the end.
                                   const size_t n = std::min<size_t>(size, r.bytes->size() - r.at);
                                   if (n == 0) return 0;
                                   std::memcpy(buffer, r.bytes->data() + r.at, n);
                                   r.at += n;
                                   return static_cast<int64_t>(n);
                                 }};
  // The stream, the reader and the bytes are locals of this function, so the plug-in may use them
  // only during this call.
  if (!state->load(instance.plugin(), &stream)) {
    return std::unexpected(fmt::format("the plug-in refused the state in {} (see the messages above)", path));
  }
  return {};
}

std::expected<PendingFile, std::string> save_state_file(const PluginInstance& instance, const std::string& path) {
  const auto* state = state_extension(instance);
  if (state == nullptr) return std::unexpected("the plug-in does not save or load state");
  Writer writer;
  const abi::clap_ostream stream{&writer,
                                 [](const abi::clap_ostream* s, const void* buffer, uint64_t size) noexcept -> int64_t {
                                   auto& w = *static_cast<Writer*>(s->ctx);
                                   // An exception must not leave a noexcept callback, as that
                                   // would end the process; running out of memory becomes -1, the
                                   // stream's sign for a failed write.
                                   try {
                                     const auto* p = static_cast<const char*>(buffer);
                                     w.bytes.insert(w.bytes.end(), p, p + size);
                                   } catch (...) {
                                     return -1;
                                   }
                                   return static_cast<int64_t>(size);
                                 }};
  // Runs before the pending file is created, so a plug-in that fails to save leaves nothing on
  // disk to clean up.
  if (!state->save(instance.plugin(), &stream)) return std::unexpected("the plug-in could not save its state");
  auto pending = PendingFile::create(path);
  if (!pending) return std::unexpected(pending.error());
  if (auto written = pending->write(writer.bytes.data(), writer.bytes.size()); !written) {
    return std::unexpected(written.error());
  }
  // Not yet committed: the caller decides when the file takes its final name.
  return pending;
}

}  // namespace orvane::host
