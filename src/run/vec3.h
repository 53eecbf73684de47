// A point or vector: three single-precision numbers, x, y, z.
#pragma once

#include <cmath>

struct Vec3 {
  float x, y, z;
};

// Scales v to unit length, each square, partial sum and quotient rounded to
// single precision and the root taken in double. A vector of length zero (or
// NaN) is divided by 1.0, which leaves it as it is; then the result is false.
inline bool Normalise(Vec3& v) {
  const float sum = v.x * v.x + v.y * v.y + v.z * v.z;
  float length = static_cast<float>(std::sqrt(static_cast<double>(sum)));
  const bool scaled = !(length == 0.0f || std::isnan(length));
  if (!scaled) length = 1.0f;
  v.x = v.x / length;
  v.y = v.y / length;
  v.z = v.z / length;
  return scaled;
}
