// Face and vertex normals of a complete mesh.
#pragma once

#include "reader/mesh.h"

struct Run;

// The raw normal (A - B) x (A - C) of a face with corners A, B, C: it points
// to the side from which A, B, C run counter-clockwise, and its length is
// twice the face's area.
Vec3 FaceNorm(const Vec3& a, const Vec3& b, const Vec3& c);

// Scales v to unit length. A vector of length zero (or NaN) is divided by
// 1.0 and left as it is; then `message` goes to the console.
void Normalise(Run& run, Vec3& v, const char* message);

// Unit normals of the written faces, then at each given vertex the unit sum
// of the normals of the written faces that use it, each face once per
// corner, unweighted. A vertex that no vertex line gave keeps the zero
// normal without a message.
void ComputeNormals(Run& run, Mesh& mesh);
