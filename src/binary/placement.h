// Where an object stands: an affine map of points, worked out in double
// precision and applied to single-precision points.
#pragma once

#include "run/vec3.h"
#include "scene/affine.h"

// a after b: (a * b)(p) = a(b(p)).
Affine Multiply(const Affine& a, const Affine& b);

// The inverse map; the identity where `a` has no inverse (a flat object).
Affine Inverse(const Affine& a);

double Determinant(const Affine& a);

Affine Translation(double x, double y, double z);
Affine Scaling(double x, double y, double z);

// A rotation by `angle` radians about the axis (x, y, z), turning
// counter-clockwise as seen from the axis' tip (right-handed); the identity
// for an axis of no length.
Affine Rotation(double angle, double x, double y, double z);

// The point `p` mapped, each coordinate rounded once to single precision.
Vec3 Apply(const Affine& a, const Vec3& p);

// A direction mapped (without the translation), rounded to single precision.
Vec3 ApplyToDirection(const Affine& a, const Vec3& d);
