#pragma once
// Hosts copy CLAP records with memcpy and read them from C, so every record declared in
// this folder must stay a plain C struct; each header checks its records with CStruct.

#include <type_traits>

namespace orvane::clap::abi {

/// A record that crosses the C ABI unchanged: standard layout and trivially copyable.
template <class T>
concept CStruct = std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T>;

}  // namespace orvane::clap::abi
