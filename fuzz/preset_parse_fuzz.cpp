// Arbitrary bytes into the preset reader, plus presets built straight from the bytes.
// Besides memory faults this checks what users rely on when a preset is saved and opened
// again: the written text reads back to the same preset, every float bit for bit (NaN
// has one spelling, so any NaN comes back as a NaN), and a text once read and written
// stays the same through further rounds.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "model/param.h"
#include "model/preset.h"

namespace {

using orvane::model::one_line;
using orvane::model::ParamKind;
using orvane::model::ParamSpec;
using orvane::model::Preset;

constexpr std::string_view MODES[] = {"Low", "Mid", "High"};
constexpr std::string_view PAIR[] = {"Off", "On"};

/// One parameter of each kind, so value comments with and without labels are written.
constexpr ParamSpec TABLE[] = {
    {.kind = ParamKind::continuous(), .name = "Level", .unit = "dB", .min = -60, .max = 6, .id = 1, .decimals = 1},
    {.kind = ParamKind::stepped(MODES), .name = "Mode", .min = 0, .max = 2, .id = 2},
    {.kind = ParamKind::toggle(PAIR), .name = "Power", .min = 0, .max = 1, .id = 3},
    {.kind = ParamKind::stepped({}), .name = "Steps", .min = 0, .max = 1000, .id = 4},
};

using ostrel_fuzz::check;

void check_field(const std::optional<std::string>& before, const std::optional<std::string>& after) {
  const std::string flat = before ? one_line(*before) : std::string();
  if (flat.empty()) {
    check(!after, "an empty text field came back present");
  } else {
    check(after == flat, "a text field changed in a round trip");
  }
}

void check_round_trip(const Preset& preset) {
  const std::string text = preset.to_text(TABLE);
  const auto back = Preset::parse(text);
  check(back.has_value(), "a written preset does not read back");
  check(back->name == one_line(preset.name), "the name changed in a round trip");
  check_field(preset.product, back->product);
  check_field(preset.version, back->version);
  check_field(preset.category, back->category);
  check_field(preset.author, back->author);
  check_field(preset.comment, back->comment);
  check(back->values.size() == preset.values.size(), "the value count changed in a round trip");
  for (size_t i = 0; i < preset.values.size(); ++i) {
    const float a = preset.values[i].value;
    const float b = back->values[i].value;
    check(back->values[i].id == preset.values[i].id, "an id changed in a round trip");
    check((std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b),
          "a value changed in a round trip");
  }
  // Once read, the text is canonical: a NaN's sign only shows in a comment, and reading
  // gives every NaN the same one.
  const std::string canonical = back->to_text(TABLE);
  const auto again = Preset::parse(canonical);
  check(again.has_value() && again->to_text(TABLE) == canonical, "writing a read-back preset gave another text");
}

// A preset straight from bytes: the first byte splits texts from values, the rest of the
// value bytes are (id, float bits) records, so every float pattern gets written.
Preset preset_from_bytes(std::string_view bytes) {
  Preset preset;
  const size_t split = bytes.empty() ? 0 : std::min<size_t>(static_cast<uint8_t>(bytes[0]), bytes.size() - 1);
  const std::string_view texts = bytes.substr(std::min<size_t>(1, bytes.size()), split);
  const std::string_view records = bytes.substr(std::min(bytes.size(), 1 + split));
  // Texts: fields separated by 0x1F, in record order.
  std::optional<std::string>* fields[] = {&preset.product, &preset.version, &preset.category, &preset.author,
                                          &preset.comment};
  size_t start = 0;
  for (int field = -1; field < 5 && start <= texts.size(); ++field) {
    const size_t end = std::min(texts.find('\x1F', start), texts.size());
    const std::string piece(texts.substr(start, end - start));
    if (field < 0) {
      preset.name = piece;
    } else {
      *fields[field] = piece;
    }
    start = end + 1;
  }
  for (size_t at = 0; at + 8 <= records.size(); at += 8) {
    uint32_t id = 0;
    uint32_t bits = 0;
    std::memcpy(&id, records.data() + at, 4);
    std::memcpy(&bits, records.data() + at + 4, 4);
    preset.values.push_back({id, std::bit_cast<float>(bits)});
  }
  return preset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto preset = Preset::parse(bytes);
  if (preset) {
    check_round_trip(*preset);
    (void)preset->values_for(TABLE);
  } else {
    check(!preset.error().empty(), "a refusal without a message");
  }
  check_round_trip(preset_from_bytes(bytes));
  return 0;
}
