// A point or vector: three single-precision numbers, x, y, z.
#pragma once

struct Vec3 {
  float x, y, z;
};
