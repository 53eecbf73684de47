// Face and vertex normals of a complete mesh.
#pragma once

#include "reader/scene.h"
#include "run/run.h"

// Unit normals of the written faces, then at each given vertex the unit sum
// of the normals of the written faces that use it, each face once per
// corner, unweighted. A face or vertex whose normal has no length keeps it
// unscaled, with a console message; a vertex that no vertex line gave keeps
// the zero normal without one.
void ComputeNormals(Run& run, const Mesh& mesh, MeshNormals& normals);
