#include "host/plugin_file.h"

#include <dlfcn.h>

#include <utility>

namespace orvane::host {

std::expected<PluginFile, std::string> PluginFile::open(const std::string& path) {
  namespace abi = clap::abi;
  // RTLD_NOW surfaces unresolved symbols here instead of in the middle of a session.
  int flags = RTLD_NOW | RTLD_LOCAL;
#if defined(__SANITIZE_ADDRESS__)
  // A sanitizer-built module allocates bookkeeping of the sanitizer's own when it loads and
  // never frees it; unmapping it would report that as a leak of the plug-in's own.
  flags |= RTLD_NODELETE;
#endif
  void* handle = dlopen(path.c_str(), flags);
  if (handle == nullptr) {
    const char* why = dlerror();
    return std::unexpected("cannot load " + path + ": " + (why ? why : "unknown error"));
  }
  auto fail = [&](std::string message) {
    dlclose(handle);
    return std::unexpected(std::move(message));
  };
  const auto* entry = static_cast<const abi::clap_plugin_entry*>(dlsym(handle, abi::CLAP_ENTRY_SYMBOL));
  if (entry == nullptr) return fail(path + " is not a CLAP plug-in: it exports no clap_entry");
  if (!abi::clap_version_is_compatible(entry->clap_version)) {
    return fail(path + " was built for an incompatible CLAP version");
  }
  if (entry->init == nullptr || entry->deinit == nullptr || entry->get_factory == nullptr) {
    return fail(path + " has an incomplete clap_entry");
  }
  if (!entry->init(path.c_str())) return fail(path + ": clap_entry.init failed");
  const auto* factory = static_cast<const abi::clap_plugin_factory*>(entry->get_factory(abi::CLAP_PLUGIN_FACTORY_ID));
  if (factory == nullptr || factory->get_plugin_count == nullptr || factory->get_plugin_descriptor == nullptr ||
      factory->create_plugin == nullptr) {
    entry->deinit();
    return fail(path + " offers no plug-in factory");
  }
  return PluginFile(path, handle, entry, factory);
}

PluginFile::PluginFile(PluginFile&& other) noexcept
    : path_(std::move(other.path_)),
      handle_(std::exchange(other.handle_, nullptr)),
      entry_(std::exchange(other.entry_, nullptr)),
      factory_(std::exchange(other.factory_, nullptr)) {}

PluginFile::~PluginFile() {
  if (handle_ == nullptr) return;
  entry_->deinit();
  dlclose(handle_);
}

}  // namespace orvane::host
