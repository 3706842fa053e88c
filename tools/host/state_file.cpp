#include "host/state_file.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "clap/abi/ext/state.h"

namespace orvane::host {

namespace abi = clap::abi;

namespace {

const abi::clap_plugin_state* state_extension(const PluginInstance& instance) {
  return instance.extension<abi::clap_plugin_state>(abi::CLAP_EXT_STATE);
}

struct Reader {
  const std::vector<char>* bytes;
  size_t at = 0;
};

struct Writer {
  std::vector<char> bytes;
};

}  // namespace

std::expected<void, std::string> load_state_file(const PluginInstance& instance, const std::string& path) {
  const auto* state = state_extension(instance);
  if (state == nullptr) return std::unexpected("the plug-in does not save or load state");
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::unexpected(fmt::format("cannot read {}: {}", path, std::strerror(errno)));
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Reader reader{&bytes};
  const abi::clap_istream stream{&reader, [](const abi::clap_istream* s, void* buffer, uint64_t size) noexcept -> int64_t {
                                   auto& r = *static_cast<Reader*>(s->ctx);
                                   const size_t n = std::min<size_t>(size, r.bytes->size() - r.at);
                                   std::memcpy(buffer, r.bytes->data() + r.at, n);
                                   r.at += n;
                                   return static_cast<int64_t>(n);
                                 }};
  if (!state->load(instance.plugin(), &stream)) {
    return std::unexpected(fmt::format("the plug-in refused the state in {} (see the messages above)", path));
  }
  return {};
}

std::expected<void, std::string> save_state_file(const PluginInstance& instance, const std::string& path) {
  const auto* state = state_extension(instance);
  if (state == nullptr) return std::unexpected("the plug-in does not save or load state");
  Writer writer;
  const abi::clap_ostream stream{&writer,
                                 [](const abi::clap_ostream* s, const void* buffer, uint64_t size) noexcept -> int64_t {
                                   auto& w = *static_cast<Writer*>(s->ctx);
                                   try {
                                     const auto* p = static_cast<const char*>(buffer);
                                     w.bytes.insert(w.bytes.end(), p, p + size);
                                   } catch (...) {
                                     return -1;
                                   }
                                   return static_cast<int64_t>(size);
                                 }};
  if (!state->save(instance.plugin(), &stream)) return std::unexpected("the plug-in could not save its state");
  // Beside the final name first, so an old state file is never left half-overwritten.
  const std::string temp = path + fmt::format(".{}.partial", getpid());
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(writer.bytes.data(), static_cast<std::streamsize>(writer.bytes.size()));
    if (!file.flush()) {
      std::remove(temp.c_str());
      return std::unexpected(fmt::format("cannot write {}: {}", path, std::strerror(errno)));
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return std::unexpected(fmt::format("cannot write {}: {}", path, std::strerror(errno)));
  }
  return {};
}

}  // namespace orvane::host
