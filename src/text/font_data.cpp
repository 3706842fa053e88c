#include "text/font_data.h"

// Laid down by jost_medium.S around the font file's bytes.
extern "C" const uint8_t ostrel_jost_medium_begin[];
extern "C" const uint8_t ostrel_jost_medium_end[];

namespace orvane::text {

const std::span<const uint8_t> JOST_MEDIUM{ostrel_jost_medium_begin, ostrel_jost_medium_end};

}  // namespace orvane::text
