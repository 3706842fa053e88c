#include "lv2/ports.h"

namespace orvane::lv2 {

std::string port_symbol(std::string_view name) {
  std::string symbol;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    symbol += letter ? static_cast<char>(c | 0x20) : (digit && !symbol.empty()) ? c : '_';
  }
  return symbol.empty() ? "_" : symbol;
}

std::string plugin_uri(std::string_view id) { return "urn:" + std::string(id); }
std::string ui_uri(std::string_view id) { return plugin_uri(id) + "#ui"; }
std::string state_key_uri(std::string_view id) { return plugin_uri(id) + "#state"; }

}  // namespace orvane::lv2
