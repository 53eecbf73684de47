// A keyframer track's value at any frame: 3D Studio's splines between keys.
// Positions, scales, colours and the single numbers (field of view, roll,
// hotspot, falloff) follow Kochanek-Bartels splines with each key's
// tension, continuity and bias, timed by its ease to and ease from;
// rotations compose their keys (the first absolute, each later one turning
// on from the key before) and follow the matching spherical spline. A key's
// own frame gives its own value; before the first key its value holds, and
// so does the last key's after it, unless the track repeats or loops (flag
// bits 0-1: 2 or 3): then its keys come round again, period after period,
// and a loop joins its last key to its first (their tangents wrap).
#pragma once

#include "binary/keyframer.h"

struct Quat {
  double w = 1, x = 0, y = 0, z = 0;
};

// The first `n` numbers (1 to 3) of the track's value at `frame` into
// `out`; false, leaving `out`, for a track without keys.
bool ValueAt(const Track& track, double frame, int n, double* out);

// The rotation at `frame` as 3D Studio keeps it; false for a track without
// keys. Its rotation matrix is that of its conjugate (RotationOf).
bool RotationAt(const Track& track, double frame, Quat& q);

// Whether a hide track has hidden its node at `frame`: each key switches
// the node off or on again.
bool HiddenAt(const Track& hide, double frame);

// The rotation matrix of 3D Studio's quaternion `q` (the one of conj(q)),
// row by row, for column vectors.
void RotationOf(const Quat& q, double m[3][3]);
