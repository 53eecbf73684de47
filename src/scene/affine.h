// An affine map of points, in double precision: where an object stands, or
// where it stands at a frame of an animation.
#pragma once

// world = m * (x, y, z, 1): row i gives the world's coordinate i.
struct Affine {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};
