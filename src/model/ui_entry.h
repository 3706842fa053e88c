#pragma once
// The editor's saved record travels as key/value text: the editor gives the keys their
// meaning, the state blob only carries them.

#include <string>
#include <utility>

namespace orvane::model {

/// One (key, value) pair of the editor's saved record, as UTF-8 text.
using UiEntry = std::pair<std::string, std::string>;

}  // namespace orvane::model
