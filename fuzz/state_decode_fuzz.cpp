// Arbitrary bytes into the state decoder. Out-of-bounds reads are AddressSanitizer's to
// catch; this target adds the property a host relies on: whatever loads, saves again to a
// blob that loads to the same state.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/state_blob.h"
#include "fuzz_check.h"
#include "fuzz_param_table.h"
#include "native/shell/zoom.h"

namespace {

using namespace orvane;
using orvane::model::UiEntry;
using ostrel_fuzz::FUZZ_TABLE;

using ostrel_fuzz::check;

/// Re-encoding cuts texts longer than the limit (replacement characters can make a decoded
/// text up to three times its stored bytes); anything within the limit must come back whole.
void check_text(const std::string& before, const std::string& after) {
  if (before.size() <= shell::MAX_ENTRY_TEXT) {
    check(after == before, "an entry text changed in a round trip");
  } else {
    check(after.size() + 3 >= shell::MAX_ENTRY_TEXT && after.size() <= shell::MAX_ENTRY_TEXT &&
              before.compare(0, after.size(), after) == 0,
          "a long entry text was not cut to a prefix near the limit");
  }
}

void check_round_trip(const shell::DecodedState& state, const shell::ParamIds& ids) {
  constexpr float FALLBACK_ZOOM = 1.0f;
  const std::vector<UiEntry> no_entries;
  const auto& entries = state.entries ? *state.entries : no_entries;
  const auto blob = shell::encode(FUZZ_TABLE, state.values, entries, state.zoom.value_or(FALLBACK_ZOOM));
  const auto again = shell::decode(blob, FUZZ_TABLE, ids);
  check(again.has_value(), "an encoded blob was refused");
  check(again->version == shell::STATE_VERSION && again->entries.has_value(), "an encoded blob lost its version");
  for (size_t i = 0; i < FUZZ_TABLE.size(); ++i) {
    check(std::bit_cast<uint32_t>(again->values[i]) == std::bit_cast<uint32_t>(state.values[i]),
          "a value changed in a round trip");
  }
  check(again->zoom == state.zoom.value_or(FALLBACK_ZOOM), "the zoom changed in a round trip");
  check(again->entries->size() == entries.size(), "the entry count changed in a round trip");
  for (size_t i = 0; i < entries.size(); ++i) {
    check_text(entries[i].first, (*again->entries)[i].first);
    check_text(entries[i].second, (*again->entries)[i].second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const shell::ParamIds IDS = [] {
    auto ids = shell::ParamIds::build(FUZZ_TABLE);
    check(ids.has_value(), "the fuzz table does not build");
    return *std::move(ids);
  }();
  const std::span<const uint8_t> bytes(data, size);

  // The entry reader on its own, at an offset from the first byte that may lie past the end.
  if (!bytes.empty()) (void)shell::decode_ui(bytes.subspan(1), bytes[0]);

  const auto state = shell::decode(bytes, FUZZ_TABLE, IDS);
  if (!state) {
    check(!state.error().text().empty(), "a refusal without a text");
    return 0;
  }
  check(state->values.size() == FUZZ_TABLE.size(), "the value set does not cover the table");
  check(std::ranges::all_of(state->values, [](float v) { return std::isfinite(v); }), "a value is not finite");
  check(!state->zoom || std::ranges::count(orvane::native::ZOOM_STEPS, *state->zoom) == 1, "the zoom is not a step");
  check_round_trip(*state, IDS);
  return 0;
}
