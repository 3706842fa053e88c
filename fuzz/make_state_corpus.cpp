// Writes the seed blobs of fuzz_state_decode: every version the decoder reads, plus the
// awkward cases a saved project can hold (unknown ids, non-finite numbers, broken UTF-8,
// a short entry block). Usage: make_state_corpus DIRECTORY

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "shell/state_blob.h"
#include "fuzz_param_table.h"

namespace {

using orvane::model::UiEntry;
using ostrel_fuzz::FUZZ_TABLE;
using Blob = std::vector<uint8_t>;

// Where the parameter records end: a 12-byte header, then 8 bytes per parameter, so 92 for the ten
// here. In the blobs below the zoom takes bytes 92 to 95 and the entry block starts at 96.
constexpr size_t RECORDS_END = 12 + 8 * FUZZ_TABLE.size();

// Values go in table order, because encode receives them as a list parallel to the table.
std::vector<float> defaults() {
  std::vector<float> values;
  for (const auto& param_spec : FUZZ_TABLE) values.push_back(param_spec.default_value);
  return values;
}

Blob encode_defaults(const std::vector<UiEntry>& entries, float zoom) {
  return orvane::shell::encode(FUZZ_TABLE, defaults(), entries, zoom);
}

/// An older version: the same records, cut where that version ends.
Blob as_version(Blob blob, uint8_t version, size_t length) {
  // Only the low byte of the version field changes. The blob is taken by value, so the caller's
  // copy keeps its own version and length.
  blob[4] = version;
  blob.resize(length);
  return blob;
}

bool write(const std::filesystem::path& dir, const std::string& name, const Blob& blob) {
  // Truncation lets a second run replace older seeds of the same name without leaving their tails
  // behind.
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_state_corpus DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);

  const std::vector<UiEntry> entries{
      {"page.main", "0"}, {"preset.name", "Warm Tape"}, {"preset.place", "Factory/Warm Tape"},
      {"preset.modified", "1"}};
  const std::vector<UiEntry> unicode{{"preset.name", "K\xC3\xBChl \xE2\x80\x93 \xF0\x9F\x8E\x9B"},
                                     {"preset.comment", "\xE6\x9A\x96\xE3\x81\x8B\xE3\x81\x84"}};
  // A stray continuation byte, an overlong form, a surrogate and a cut four-byte sequence.
  const std::vector<UiEntry> broken{{"preset.name", "a\x80" "b\xC0\xAF" "c\xED\xA0\x80" "d\xF0\x9F\x8E"}};

  auto odd_values = defaults();
  odd_values[2] = std::numeric_limits<float>::quiet_NaN();
  odd_values[5] = std::numeric_limits<float>::infinity();
  auto foreign_table = FUZZ_TABLE;
  foreign_table[3].id = 99;
  foreign_table[7].id = 0xFFFFFFFFu;
  std::array<orvane::model::ParamSpec, 12> larger_table{};
  for (uint32_t i = 0; i < larger_table.size(); ++i) larger_table[i].id = i + 1;

  auto short_entries = encode_defaults(entries, 1.0f);
  short_entries[RECORDS_END + 4] = static_cast<uint8_t>(entries.size() + 1);

  const Blob fresh = encode_defaults({}, 1.0f);
  const Blob v2_empty{'O', 'R', 'V', 'N', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x3F};  // n = 0, zoom 1.5

  const std::pair<std::string, Blob> seeds[] = {
      {"v3_fresh", fresh},
      {"v3_entries", encode_defaults(entries, 1.25f)},
      {"v3_unicode_entries", encode_defaults(unicode, 2.0f)},
      {"v3_broken_utf8", encode_defaults(broken, 0.75f)},
      {"v3_zoom_between_steps", encode_defaults({}, 1.37f)},
      {"v3_non_finite", orvane::shell::encode(FUZZ_TABLE, odd_values, {}, std::numeric_limits<float>::quiet_NaN())},
      {"v3_unknown_ids", orvane::shell::encode(foreign_table, defaults(), {}, 1.0f)},
      {"v3_larger_table", orvane::shell::encode(larger_table, std::vector<float>(larger_table.size(), 0.25f), {}, 1.5f)},
      {"v3_short_entry_block", short_entries},
      {"v2_records_and_zoom", as_version(encode_defaults({}, 1.5f), 2, RECORDS_END + 4)},
      {"v2_no_records", v2_empty},
      {"v1_records", as_version(fresh, 1, RECORDS_END)},
  };
  for (const auto& [name, blob] : seeds) {
    if (!write(dir, name, blob)) {
      std::fprintf(stderr, "make_state_corpus: could not write %s\n", (dir / name).c_str());
      return 1;
    }
  }
  std::printf("wrote %zu seeds to %s\n", std::size(seeds), dir.c_str());
  return 0;
}
