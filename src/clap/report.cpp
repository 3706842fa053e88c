/*
 * Routes messages to the host's log or to standard error. report_error and report_warning differ
 * only in the severity they pass to send, which falls back to standard error when the log is
 * absent or the copy fails. report_detail takes no host and writes directly.
 */
#include "clap/report.h"

#include <cstdio>
#include <string>

#include "clap/host_extension.h"

namespace orvane::clap {
namespace {

void send(const abi::clap_host* host, abi::clap_log_severity severity, std::string_view text) noexcept {
  const auto* log = host_extension<abi::clap_host_log>(host);
  if (log != nullptr && log->log != nullptr) {
    try {
      const std::string line(text);  // the host needs a NUL-terminated copy
      log->log(host, severity, line.c_str());
      return;
    } catch (...) {
      // Out of memory: fall through to stderr, which needs no copy.
    }
  }
  // A string_view need not end in NUL, so the precision argument limits how far fprintf reads.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

void report_error(const abi::clap_host* host, std::string_view text) noexcept {
  send(host, abi::CLAP_LOG_ERROR, text);
}

void report_warning(const abi::clap_host* host, std::string_view text) noexcept {
  send(host, abi::CLAP_LOG_HOST_MISBEHAVING, text);
}

void report_detail(std::string_view plugin_id, std::string_view detail) noexcept {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(plugin_id.size()), plugin_id.data(),
               static_cast<int>(detail.size()), detail.data());
}

}  // namespace orvane::clap
