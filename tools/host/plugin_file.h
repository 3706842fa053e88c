#pragma once
// A CLAP module loaded the way hosts do it: dlopen with RTLD_NOW, `clap_entry`, init with
// the file's path, then the plug-in factory. Unloading reverses all of it.

#include <expected>
#include <string>

#include "clap/abi/entry.h"
#include "clap/abi/factory.h"

namespace orvane::host {

/// An initialised CLAP module and its plug-in factory.
class PluginFile {
 public:
  /// Loads and initialises the module at `path`; the error is one line for the user.
  static std::expected<PluginFile, std::string> open(const std::string& path);

  PluginFile(PluginFile&& other) noexcept;
  PluginFile& operator=(PluginFile&&) = delete;
  PluginFile(const PluginFile&) = delete;
  ~PluginFile();

  const clap::abi::clap_plugin_entry& entry() const { return *entry_; }
  const clap::abi::clap_plugin_factory& factory() const { return *factory_; }
  const std::string& path() const { return path_; }

 private:
  PluginFile(std::string path, void* handle, const clap::abi::clap_plugin_entry* entry,
             const clap::abi::clap_plugin_factory* factory)
      : path_(std::move(path)), handle_(handle), entry_(entry), factory_(factory) {}

  std::string path_;
  void* handle_ = nullptr;
  const clap::abi::clap_plugin_entry* entry_ = nullptr;
  const clap::abi::clap_plugin_factory* factory_ = nullptr;
};

}  // namespace orvane::host
