/*
 * Derives generator states from numbers, advances them, and spells seeds as text.
 */
#include "editor/random.h"

namespace orvane::editor {

uint64_t splitmix64(uint64_t s) {
  uint64_t z = s + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z = z ^ (z >> 31);
  return z == 0 ? 1 : z;  // xorshift must never start from 0
}

uint64_t xorshift64_step(uint64_t x) {
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  return x;
}

std::string seed_text(Seed seed) {
  static constexpr char DIGITS[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  std::string text(5, '0');
  // The shift runs 20, 15, 10, 5, 0, so seed 33 becomes "00011"; bits above 24 are ignored.
  for (int i = 0; i < 5; ++i) text[static_cast<size_t>(i)] = DIGITS[(seed >> (20 - 5 * i)) & 31];
  return text;
}

}  // namespace orvane::editor
