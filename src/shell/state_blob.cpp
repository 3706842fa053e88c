#include "shell/state_blob.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/fatal.h"
#include "base/utf8.h"
#include "native/shell/zoom.h"

namespace orvane::shell {
namespace {

constexpr std::array<uint8_t, 4> MAGIC{'O', 'R', 'V', 'N'};
constexpr size_t HEADER_SIZE = 12;
constexpr size_t RECORD_SIZE = 8;

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_f32(std::vector<uint8_t>& out, float v) { put_u32(out, std::bit_cast<uint32_t>(v)); }

/// How many bytes of text fit, stepping back so no character is split.
size_t fitting_length(std::string_view text) {
  if (text.size() <= MAX_ENTRY_TEXT) return text.size();
  size_t length = MAX_ENTRY_TEXT;
  // A continuation byte right after the cut belongs to a character that started before it;
  // a character has at most three, so malformed text cannot walk the cut back further.
  for (int step = 0; step < 3 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80; ++step) --length;
  return length;
}

void put_text(std::vector<uint8_t>& out, std::string_view text) {
  const size_t length = fitting_length(text);
  put_u16(out, static_cast<uint16_t>(length));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

/// Bounds-checked little-endian reads over untrusted bytes.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, size_t position) : bytes_(bytes), position_(position) {}

  size_t remaining() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }

  std::optional<std::span<const uint8_t>> take(size_t count) {
    if (remaining() < count) return std::nullopt;
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
  }

  std::optional<uint32_t> u32() {
    const auto part = take(4);
    if (!part) return std::nullopt;
    return load_u32(part->data());
  }

  std::optional<uint16_t> u16() {
    const auto part = take(2);
    if (!part) return std::nullopt;
    return static_cast<uint16_t>((*part)[0] | ((*part)[1] << 8));
  }

  static uint32_t load_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_;
};

}  // namespace

std::string DecodeError::text() const {
  switch (kind) {
    case Kind::BadMagic:
      return "not orvane state (bad magic)";
    case Kind::UnsupportedVersion:
      return "state version " + std::to_string(version) + " is newer than this build supports (" +
             std::to_string(STATE_VERSION) + ")";
    case Kind::Truncated:
      break;
  }
  return "state is truncated";
}

std::vector<uint8_t> encode(std::span<const model::ParamSpec> table, std::span<const float> values,
                            std::span<const model::UiEntry> entries, float zoom) {
  if (values.size() != table.size()) {
    base::fatal("state encode: pass exactly one value per parameter table entry, in table order");
  }
  if (table.size() > std::numeric_limits<uint32_t>::max() || entries.size() > std::numeric_limits<uint32_t>::max()) {
    base::fatal("state encode: parameter and entry counts must fit in 32 bits");
  }
  std::vector<uint8_t> out;
  out.reserve(HEADER_SIZE + RECORD_SIZE * table.size() + 8);
  out.insert(out.end(), MAGIC.begin(), MAGIC.end());
  put_u32(out, STATE_VERSION);
  put_u32(out, static_cast<uint32_t>(table.size()));
  for (size_t i = 0; i < table.size(); ++i) {
    put_u32(out, table[i].id);
    put_f32(out, values[i]);
  }
  put_f32(out, zoom);
  put_u32(out, static_cast<uint32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    put_text(out, key);
    put_text(out, value);
  }
  return out;
}

std::expected<DecodedState, DecodeError> decode(std::span<const uint8_t> bytes,
                                                std::span<const model::ParamSpec> table, const ParamIds& ids) {
  using Kind = DecodeError::Kind;
  // Step 1: the header.
  if (bytes.size() < MAGIC.size() || !std::equal(MAGIC.begin(), MAGIC.end(), bytes.begin())) {
    return std::unexpected(DecodeError{Kind::BadMagic});
  }
  if (bytes.size() < HEADER_SIZE) return std::unexpected(DecodeError{Kind::Truncated});
  const uint32_t version = Reader::load_u32(bytes.data() + 4);
  if (version < 1 || version > STATE_VERSION) {
    return std::unexpected(DecodeError{Kind::UnsupportedVersion, version});
  }
  // Step 2: the records and the zoom must all be there before any is read.
  const uint32_t count = Reader::load_u32(bytes.data() + 8);
  const size_t zoom_size = version >= 2 ? 4 : 0;
  if (bytes.size() < HEADER_SIZE + zoom_size || (bytes.size() - HEADER_SIZE - zoom_size) / RECORD_SIZE < count) {
    return std::unexpected(DecodeError{Kind::Truncated});
  }
  // Step 3: start from the defaults so that ids the blob lacks, and values that are not
  // finite, leave their parameter where a fresh instance has it.
  DecodedState state;
  state.version = version;
  state.values.reserve(table.size());
  for (const auto& param_spec : table) state.values.push_back(param_spec.default_value);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* record = bytes.data() + HEADER_SIZE + RECORD_SIZE * i;
    const auto index = ids.index(Reader::load_u32(record));
    if (!index) continue;
    if (*index >= table.size()) base::fatal("state decode: build the ParamIds from the same table that is passed in");
    const float value = std::bit_cast<float>(Reader::load_u32(record + 4));
    if (std::isfinite(value)) state.values[*index] = value;
  }
  // Step 4: the zoom, snapped so the editor only sees steps it draws.
  const size_t after_records = HEADER_SIZE + RECORD_SIZE * size_t{count};
  if (version >= 2) {
    const float zoom = std::bit_cast<float>(Reader::load_u32(bytes.data() + after_records));
    if (std::isfinite(zoom)) state.zoom = native::nearest_zoom(zoom);
  }
  // Step 5: the editor entries.
  if (version >= 3) {
    auto entries = decode_ui(bytes, after_records + zoom_size);
    if (!entries) return std::unexpected(entries.error());
    state.entries = std::move(*entries);
  }
  return state;
}

std::expected<std::vector<model::UiEntry>, DecodeError> decode_ui(std::span<const uint8_t> bytes, size_t offset) {
  const auto truncated = std::unexpected(DecodeError{DecodeError::Kind::Truncated});
  Reader reader(bytes, offset);
  const auto count = reader.u32();
  if (!count) return truncated;
  std::vector<model::UiEntry> entries;
  // The count is untrusted: reserve no more than the bytes left could hold (4 per entry).
  entries.reserve(std::min<size_t>(*count, reader.remaining() / 4));
  for (uint32_t i = 0; i < *count; ++i) {
    std::array<std::string, 2> texts;
    for (auto& text : texts) {
      const auto length = reader.u16();
      if (!length) return truncated;
      const auto part = reader.take(*length);
      if (!part) return truncated;
      text = base::replace_invalid_utf8({reinterpret_cast<const char*>(part->data()), part->size()});
    }
    entries.emplace_back(std::move(texts[0]), std::move(texts[1]));
  }
  return entries;
}

}  // namespace orvane::shell
