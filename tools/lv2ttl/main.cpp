// Writes the Ostrel.lv2 bundle's Turtle files from the product's table at build time:
// ostrel-lv2-ttl OUT_DIR.

#include <cstdio>
#include <fstream>
#include <string>

#include "lv2/ttl.h"
#include "ostrel/plugin.h"

namespace {

bool write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "ostrel-lv2-ttl: could not write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ostrel-lv2-ttl OUT_DIR\n");
    return 2;
  }
  const auto& product = ostrel::product();
  const orvane::lv2::BundleInfo info{
      .id = product.id(),
      .name = product.ui().name,
      .vendor = product.ui().vendor,
      .version = product.ui().version,
      .binary = "Ostrel.so",
      .ui_binary = "Ostrel_ui.so",
      .plugin_ttl = "Ostrel.ttl",
      .params = product.ui().params,
  };
  const std::string dir = argv[1];
  return write(dir + "/manifest.ttl", orvane::lv2::manifest_ttl(info)) &&
                 write(dir + "/Ostrel.ttl", orvane::lv2::plugin_ttl(info))
             ? 0
             : 1;
}
