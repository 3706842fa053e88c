#pragma once
// The one studio light every picture is lit by, so that the sprites' shading and shadows
// agree with the panel they sit on: above the panel, from the upper left.

#include <cmath>
#include <numbers>

#include "artwork/colour.h"

namespace ostrel::art {

/// A direction in panel space: x to the right, y down the panel, z out towards the viewer.
struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

constexpr double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3 normalised(Vec3 v) { return v * (1.0 / std::sqrt(dot(v, v))); }

/// Towards the light.
inline Vec3 light_direction() { return normalised({-0.42, -0.72, 0.88}); }

/// Where the light comes from as seen on the panel, in degrees clockwise from straight up.
inline double light_azimuth() {
  const Vec3 l = light_direction();
  return std::atan2(l.x, -l.y) * 180.0 / std::numbers::pi;
}

/// How a surface answers the light.
struct Finish {
  Rgba base;
  /// Share of the base colour seen without direct light.
  double ambient = 0.35;
  /// Share added by light falling square on.
  double diffuse = 0.75;
  /// Strength and tightness of the highlight.
  double specular = 0.35;
  double shininess = 24.0;
};

/// The colour of a surface with outward normal `n` under the studio light, seen from the front.
inline Rgba lit(const Finish& f, Vec3 n) {
  const Vec3 l = light_direction();
  const Vec3 half = normalised(l + Vec3{0.0, 0.0, 1.0});
  const double d = f.ambient + f.diffuse * std::fmax(0.0, dot(n, l));
  const double s = f.specular * std::pow(std::fmax(0.0, dot(n, half)), f.shininess);
  auto channel = [&](double c) { return std::fmin(1.0, c * d + s); };
  return {channel(f.base.r), channel(f.base.g), channel(f.base.b), f.base.a};
}

}  // namespace ostrel::art
