#pragma once
// CLAP has no distribution package, so the parts of its C ABI that Ostrel and orvane-host
// use are declared by hand in this folder. Layouts are pinned with static_asserts to the
// x86-64 Linux (LP64) values; a mismatch fails the build instead of corrupting a host.

#include <cstddef>
#include <cstdint>

#include "clap/abi/c_struct.h"

namespace orvane::clap::abi {

/// Version triple of the ABI a plug-in or host was built against.
struct clap_version {
  uint32_t major;
  uint32_t minor;
  uint32_t revision;
};
static_assert(CStruct<clap_version>);
static_assert(sizeof(clap_version) == 12);
static_assert(offsetof(clap_version, major) == 0);
static_assert(offsetof(clap_version, minor) == 4);
static_assert(offsetof(clap_version, revision) == 8);

/// The ABI revision these declarations follow; written into the entry and descriptor.
// 1.2.10 is the newest 1.2 release. Every structure declared in this folder kept its layout
// through the 1.x series; later releases only added extensions and ids that Ostrel neither
// offers nor uses, which a host then correctly finds missing.
inline constexpr clap_version CLAP_VERSION{1, 2, 10};

/// Whether a peer's declared version shares our stable layout: 0.x were pre-release drafts.
[[nodiscard]] constexpr bool clap_version_is_compatible(clap_version version) noexcept {
  return version.major >= 1;
}

/// Capacity, terminator included, of fixed name buffers (parameter and port names).
inline constexpr std::size_t CLAP_NAME_SIZE = 256;

/// Capacity, terminator included, of fixed module-path buffers (parameter modules).
inline constexpr std::size_t CLAP_PATH_SIZE = 1024;

}  // namespace orvane::clap::abi
