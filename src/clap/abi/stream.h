#pragma once
// Byte streams the host lends to state save and load. A call may move fewer bytes than
// asked, so callers loop until done and treat a negative result as failure.

#include <cstddef>
#include <cstdint>

#include "clap/abi/c_struct.h"

namespace orvane::clap::abi {

/// Readable stream: read returns bytes read, 0 at end of stream, -1 on error.
struct clap_istream {
  void* ctx;  ///< owned by the host
  int64_t (*read)(const clap_istream* stream, void* buffer, uint64_t size);
};
static_assert(CStruct<clap_istream>);
static_assert(sizeof(clap_istream) == 16);
static_assert(offsetof(clap_istream, ctx) == 0);
static_assert(offsetof(clap_istream, read) == 8);

/// Writable stream: write returns bytes written, -1 on error.
struct clap_ostream {
  void* ctx;  ///< owned by the host
  int64_t (*write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};
static_assert(CStruct<clap_ostream>);
static_assert(sizeof(clap_ostream) == 16);
static_assert(offsetof(clap_ostream, ctx) == 0);
static_assert(offsetof(clap_ostream, write) == 8);

}  // namespace orvane::clap::abi
