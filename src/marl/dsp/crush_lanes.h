#pragma once
// The body of the vector kernels, written once over an operations type `V` and compiled
// once per instruction set. A kernel file includes this AFTER selecting its target and
// instantiates it with a `V` from an anonymous namespace, so every instantiation stays
// local to its file and no code for a newer CPU can leak into the baseline path.
//
// `V` is one vector of an instruction set or several side by side (crush_lanes_pair.h), and
// provides: `Vec`, `Mask`, `WIDTH`, `set1`, `load`, `store`, `add`, `sub`, `mul`, `div`,
// `min`/`max` (with the x86 rule: the second operand when the comparison fails), `floor`,
// `abs`, `sign_bit`, `flip_sign`, `select`, `eq`, `lt`, `gt`, `ge`, `mul_add` (a · b + c, fused
// where the set has FMA) with `HAS_FMA` saying which, `neg_mul_add` (c − a · b, fused; only
// called when `HAS_FMA`), `reciprocal_estimate` (about 12 bits of 1 / a; only called when
// `HAS_FMA`), and for the power function `split_exponent` (x = m · 2^e with m in
// [√½, √2)) and `exp2_int` (2^k for an integral k).
//
// Every operation follows `Prepared::crush` in the same order, so the two agree bit for bit
// except for the power function; that one is our own (crush_lanes_math.h), because the
// library's correctly rounded one cost more than the rest of the quantiser together.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "marl/dsp/crush.h"
#include "marl/dsp/crush_lanes_math.h"

namespace marl::dsp::lanes {

template <class V>
struct Grid {
  Divisor<V> levels;  // L on the symmetric grid, L / 2 on the asymmetric one
};

// Per-call constants of the quantiser, splatted once.
template <class V>
struct Constants {
  using Vec = typename V::Vec;
  Vec inv_gamma, gamma, frac, hardness_term, zero, half, one, one_and_half, two, three, min_drive,
      blend_edge;
  Divisor<V> blend;
  Grid<V> lo, hi;
  bool soft_blend;  // hardness < 0.5: blend the position towards the smoothstep
  bool hard;        // hardness 1: the jump is taken whole
  bool crossfade;   // a fractional depth

  [[gnu::always_inline]] explicit Constants(const Prepared& p)
      : inv_gamma(V::set1(p.inv_gamma)),
        gamma(V::set1(p.gamma)),
        frac(V::set1(p.frac)),
        hardness_term(V::set1(p.hardness < 0.5f ? 2.0f * p.hardness : 2.0f * p.hardness - 1.0f)),
        zero(V::set1(0.0f)),
        half(V::set1(0.5f)),
        one(V::set1(1.0f)),
        one_and_half(V::set1(1.5f)),
        two(V::set1(2.0f)),
        three(V::set1(3.0f)),
        min_drive(V::set1(MIN_DRIVE)),
        blend_edge(V::set1(BLEND_EDGE)),
        blend(BLEND_EDGE),
        lo{Divisor<V>(p.symmetric ? p.levels_lo : 0.5f * p.levels_lo)},
        hi{Divisor<V>(p.symmetric ? p.levels_hi : 0.5f * p.levels_hi)},
        soft_blend(p.hardness < 0.5f),
        hard(p.hardness == 1.0f),
        crossfade(p.frac != 0.0f) {}
};

// The step shapes and grids of crush.cpp, in the same order.
// Hard steps are not shaped at all: there smooth + (jump − smooth) rounds to the jump itself at
// every float position of either grid (an exhaustive check over all of them says so), so the
// kernels take the jump and skip forming the smoothstep.
template <class V>
[[gnu::always_inline]] inline typename V::Vec shape(const Constants<V>& k, typename V::Vec linear,
                                                    typename V::Vec smooth, typename V::Vec jump) {
  if (k.soft_blend) return V::add(linear, V::mul(V::sub(smooth, linear), k.hardness_term));
  return V::add(smooth, V::mul(V::sub(jump, smooth), k.hardness_term));
}

template <class V>
[[gnu::always_inline]] inline typename V::Vec symmetric_ratio(const Constants<V>& k, const Grid<V>& grid,
                                                              typename V::Vec w) {
  using Vec = typename V::Vec;
  const Vec y = V::mul(w, grid.levels.b);
  const Vec n = V::floor(y);
  const Vec f = V::sub(y, n);
  const auto up = V::ge(f, k.half);
  Vec first = V::select(up, V::div(k.one, f), k.zero);
  Vec later = V::select(up, k.one, k.zero);
  if (!k.hard) {
    first = shape(k, k.one, V::mul(f, V::sub(k.three, V::mul(k.two, f))), first);
    later = shape(k, f, V::mul(V::mul(f, f), V::sub(k.three, V::mul(k.two, f))), later);
  }
  return V::select(V::eq(n, k.zero), first, V::div(V::add(n, later), y));
}

template <class V>
[[gnu::always_inline]] inline typename V::Vec centred_step(const Constants<V>& k, const Grid<V>& grid,
                                                           typename V::Vec w) {
  using Vec = typename V::Vec;
  const Vec e = V::mul(w, grid.levels.b);
  const Vec m = V::floor(V::add(e, k.half));
  const Vec g = V::sub(e, m);
  // g is never −0 (e and m are not negative), so its sign bit picks the jump's side.
  Vec step = V::flip_sign(k.half, V::sign_bit(g));
  if (!k.hard) step = shape(k, g, V::mul(g, V::sub(k.one_and_half, V::mul(V::mul(k.two, g), g))), step);
  return divide<V>(V::add(m, step), grid.levels);
}

// The wet value of one vector of lanes; without a curve (gamma 1) both powers would return
// their input exactly, so they are left out.
template <class V, bool CURVED>
[[gnu::always_inline]] inline typename V::Vec crush_vector(const Prepared& p, const Constants<V>& k,
                                                           typename V::Vec x_in, typename V::Vec drive,
                                                           const Divisor<V>* uniform, const float* centre_in) {
  using Vec = typename V::Vec;
  const Vec centre = centre_in ? V::load(centre_in) : k.zero;
  const Vec x = centre_in ? V::sub(x_in, centre) : x_in;

  // Step 1: zero and NaN give zero; everything else keeps its sign.
  const Vec a = V::abs(x);
  const auto live = V::gt(a, k.zero);
  const Vec d = uniform ? uniform->b : V::max(drive, k.min_drive);

  // Step 2: onto the grid through the curve.
  const Vec driven = uniform && uniform->one ? a : V::mul(a, d);
  const Vec u = V::min(driven, k.one);
  const Vec w = CURVED ? pow<V>(u, k.inv_gamma) : u;

  // Step 3: quantise, crossfading fractional depths, and back through the curve.
  Vec magnitude;
  if (p.symmetric) {
    Vec ratio = symmetric_ratio(k, k.lo, w);
    if (k.crossfade) ratio = V::add(ratio, V::mul(k.frac, V::sub(symmetric_ratio(k, k.hi, w), ratio)));
    magnitude = V::mul(u, CURVED ? pow<V>(ratio, k.gamma) : ratio);
  } else {
    Vec c = centred_step(k, k.lo, w);
    if (k.crossfade) c = V::add(c, V::mul(k.frac, V::sub(centred_step(k, k.hi, w), c)));
    // Near zero the steps fade into the plain signal, as u · ratio^gamma.
    const auto blend = V::lt(w, k.blend_edge);
    const Vec r = divide<V>(w, k.blend);
    const Vec base = V::select(blend, V::add(divide<V>(c, k.blend), V::sub(k.one, r)), c);
    const Vec curved = CURVED ? pow<V>(base, k.gamma) : base;
    magnitude = V::select(blend, V::mul(u, curved), curved);
  }

  // Step 4: scaled back by the drive, with the input's sign.
  const Vec scaled = uniform ? divide<V>(magnitude, *uniform) : V::div(magnitude, d);
  Vec y = V::select(live, V::flip_sign(scaled, V::sign_bit(x)), k.zero);
  if (centre_in) y = V::add(y, centre);
  return y;
}

// Lane numbers within a vector, for the ramps.
alignas(64) inline constexpr float LANE_INDEX[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// `LaneRamp::at` for the vector starting at lane i: the block positions are small integers,
// so first + i + j is exact in a float and the lanes match the scalar form bit for bit.
template <class V>
[[gnu::always_inline]] inline typename V::Vec ramp(const LaneRamp& r, uint32_t i) {
  const typename V::Vec t = V::add(V::set1(static_cast<float>(r.first + i)), V::load(LANE_INDEX));
  return V::add(V::set1(r.base), V::mul(V::set1(r.step), t));
}

// What a call's lanes are made of, fixed per instantiation so that the loop over its
// vectors tests nothing: where the drive comes from, whether the lanes are centred, whether
// the mix is held, how many dry channels the wet value goes into (0: none, out = wet), and
// whether a curve is applied.
enum class DriveFrom : uint8_t { Held, Ramp, Lanes };
struct Form {
  DriveFrom drive;
  bool centred;
  bool mix_held;
  uint8_t dry;
  bool curved;
};

// The per-call values of a job, splatted once.
template <class V>
struct CallConstants {
  Divisor<V> drive;  // the held drive, when the form says so
  typename V::Vec m, keep;  // the held wet share and 1 − it
  bool all_wet;             // a held share of exactly 1, by which the wet value is not multiplied

  CallConstants(float held_drive, float held_mix)
      : drive(held_drive),
        m(V::set1(held_mix)),
        keep(V::sub(V::set1(1.0f), V::set1(held_mix))),
        all_wet(held_mix == 1.0f) {}
};

// Where one vector of a job's lanes lives: in the job's arrays, or in the tail's copies.
struct LanePointers {
  const float* x;
  const float* drive;
  const float* centre;
  const float* dry;
  const float* dry2;
  float* out;
  float* out2;
};

// One vector of lanes starting at lane i, mixed with the dry signal when the job has one.
template <class V, Form F>
[[gnu::always_inline]] inline void run_vector(const Prepared& p, const Constants<V>& k, const CrushLanes& job,
                                              const CallConstants<V>& c, uint32_t i, const LanePointers& at) {
  using Vec = typename V::Vec;
  const Divisor<V>* held = F.drive == DriveFrom::Held ? &c.drive : nullptr;
  const Vec drive = F.drive == DriveFrom::Held   ? c.drive.b
                    : F.drive == DriveFrom::Ramp ? ramp<V>(job.drive_ramp, i)
                                                 : V::load(at.drive);
  const Vec wet = crush_vector<V, F.curved>(p, k, V::load(at.x), drive, held, F.centred ? at.centre : nullptr);
  if constexpr (F.dry == 0) {
    V::store(at.out, wet);
  } else {
    // The same operations as the chain's scalar mix: dry · (1 − m) + wet · m.
    const Vec m = F.mix_held ? c.m : ramp<V>(job.mix, i);
    const Vec keep = F.mix_held ? c.keep : V::sub(k.one, m);
    const Vec wet_share = F.mix_held && c.all_wet ? wet : V::mul(wet, m);
    const Vec first = V::add(V::mul(V::load(at.dry), keep), wet_share);
    if constexpr (F.dry == 2) V::store(at.out2, V::add(V::mul(V::load(at.dry2), keep), wet_share));
    V::store(at.out, first);
  }
}

// The vectors of one job, the last one padded when the job ends inside it. The tail goes
// through the same inlined body as the whole vectors, so each form holds one copy of it.
template <class V, Form F>
inline void run_job(const Prepared& p, const Constants<V>& k, const CrushLanes& job, const CallConstants<V>& c) {
  constexpr uint32_t W = V::WIDTH;
  alignas(64) float tx[W];
  alignas(64) float td[W];
  alignas(64) float tc[W];
  alignas(64) float tdry[W];
  alignas(64) float tdry2[W];
  alignas(64) float to[W];
  alignas(64) float to2[W];
  const uint32_t n = job.n;
  for (uint32_t i = 0; i < n; i += W) {
    LanePointers at{job.x + i, F.drive == DriveFrom::Lanes ? job.drive + i : nullptr,
                    F.centred ? job.centre + i : nullptr, F.dry > 0 ? job.dry + i : nullptr,
                    F.dry > 1 ? job.dry2 + i : nullptr, job.out + i, F.dry > 1 ? job.out2 + i : nullptr};
    const uint32_t rest = n - i;
    if (rest < W) {
      // Zero lanes cost nothing and give zero.
      for (uint32_t j = 0; j < W; ++j) {
        const bool real = j < rest;
        tx[j] = real ? job.x[i + j] : 0.0f;
        td[j] = F.drive == DriveFrom::Lanes && real ? job.drive[i + j] : 0.0f;
        tc[j] = F.centred && real ? job.centre[i + j] : 0.0f;
        tdry[j] = F.dry > 0 && real ? job.dry[i + j] : 0.0f;
        tdry2[j] = F.dry > 1 && real ? job.dry2[i + j] : 0.0f;
      }
      at = {tx, td, tc, tdry, tdry2, to, to2};
    }
    run_vector<V, F>(p, k, job, c, i, at);
    if (rest < W) {
      for (uint32_t j = 0; j < rest; ++j) job.out[i + j] = to[j];
      if (F.dry > 1) {
        for (uint32_t j = 0; j < rest; ++j) job.out2[i + j] = to2[j];
      }
    }
  }
}

// A job and the ones chained to it, one after the other over the same constants: the
// lanes of a stereo pair form one long run of independent vectors, which the processor
// overlaps, instead of two short ones.
template <class V, Form F>
inline void run_form(const Prepared& p, const CrushLanes& job, const CallConstants<V>& c) {
  const Constants<V> k(p);
  for (const CrushLanes* j = &job; j != nullptr; j = j->next) run_job<V, F>(p, k, *j, c);
}

// Every form a job can take, numbered so that the dispatch below can enumerate them.
inline constexpr Form form_of(size_t index, bool curved) {
  return {static_cast<DriveFrom>(index % 3), (index / 3) % 2 == 1, (index / 6) % 2 == 1,
          static_cast<uint8_t>(index / 12), curved};
}
inline constexpr size_t FORM_COUNT = 36;

template <class V>
using FormRunner = void (*)(const Prepared&, const CrushLanes&, const CallConstants<V>&);

// One entry per form, so that a call reaches its loop through one indirect jump.
template <class V, bool CURVED, size_t... I>
inline constexpr FormRunner<V> FORM_RUNNERS[] = {&run_form<V, form_of(I, CURVED)>...};

template <class V, bool CURVED, size_t... I>
inline FormRunner<V> runner(size_t form, std::index_sequence<I...>) {
  return FORM_RUNNERS<V, CURVED, I...>[form];
}

template <class V, bool CURVED>
inline void run_in_form(const Prepared& p, const CrushLanes& job, DriveFrom drive, float held_drive, size_t form) {
  const CallConstants<V> c(drive == DriveFrom::Held ? held_drive : 1.0f, job.mix.base);
  runner<V, CURVED>(form, std::make_index_sequence<FORM_COUNT>())(p, job, c);
}

// The entry of a kernel. `Straight` and `Curved` are the operation types for calls without
// and with a curve: they may differ in width, since with a curve each lane waits on two
// power functions and more independent vectors side by side keep the pipes busy.
template <class Straight, class Curved>
inline void crush_lanes(const Prepared& p, const CrushLanes& job) {
  // A gain that is not gliding drives every lane alike, so its reciprocal is taken once; a
  // drive too large for a normal reciprocal keeps the division. A held mix is splatted once.
  const float held = job.drive_ramp.base > MIN_DRIVE ? job.drive_ramp.base : MIN_DRIVE;
  const DriveFrom drive = job.drive                                          ? DriveFrom::Lanes
                          : job.drive_ramp.step == 0.0f && held < 0x1p100f ? DriveFrom::Held
                                                                           : DriveFrom::Ramp;
  const bool centred = job.centre != nullptr;
  const bool mix_held = job.mix.step == 0.0f;
  const size_t dry = job.dry == nullptr ? 0 : job.dry2 == nullptr ? 1 : 2;
  const size_t form = static_cast<size_t>(drive) + 3 * centred + 6 * mix_held + 12 * dry;
  if (p.gamma == 1.0f && p.inv_gamma == 1.0f) {
    run_in_form<Straight, false>(p, job, drive, held, form);
  } else {
    run_in_form<Curved, true>(p, job, drive, held, form);
  }
}

}  // namespace marl::dsp::lanes
