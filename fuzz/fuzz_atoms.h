#pragma once
// Atoms for the fuzz targets' fake X server: every one distinct, none a predefined atom.

#include "native/x11/atoms.h"

namespace ostrel_fuzz {

inline orvane::native::x11::Atoms fuzz_atoms() {
  orvane::native::x11::Atoms atoms{};
  auto* each = reinterpret_cast<xcb_atom_t*>(&atoms);
  static_assert(sizeof atoms % sizeof(xcb_atom_t) == 0, "Atoms holds atoms only");
  for (size_t i = 0; i < sizeof atoms / sizeof(xcb_atom_t); ++i) each[i] = static_cast<xcb_atom_t>(100 + i);
  return atoms;
}

}  // namespace ostrel_fuzz
