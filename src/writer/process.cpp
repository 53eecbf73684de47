#include "writer/process.h"

#include "reader/scene.h"
#include "run/run.h"
#include "writer/normals.h"
#include "writer/txt_out.h"

namespace {
// "   <%8.4f %8.4f %8.4f> <%8.4f %8.4f %8.4f>\n": a corner's point and normal.
void PutCorner(Stream& out, const Vec3& p, const Vec3& n) {
  Put(out, "   <");
  PutVector(out, p, 8, 4);
  Put(out, "> <");
  PutVector(out, n, 8, 4);
  Put(out, ">\n");
}

void PutPlane(Stream& out, const char* normal, float distance) {
  Put(out, "      PLANE <");
  Put(out, normal);
  Put(out, "> ");
  PutNumber(out, distance, 0, 6);
  Put(out, " END_PLANE\n");
}

void PutBounds(Stream& out, const Bounds& b) {
  Put(out, "BOUNDED_BY\n   INTERSECTION\n");
  PutPlane(out, " 1.0  0.0  0.0", b.max_x);
  PutPlane(out, "-1.0  0.0  0.0", -1.0f * b.min_x);
  PutPlane(out, " 0.0  1.0  0.0", b.max_y);
  PutPlane(out, " 0.0 -1.0  0.0", -1.0f * b.min_y);
  PutPlane(out, " 0.0  0.0  1.0", b.max_z);
  PutPlane(out, " 0.0  0.0 -1.0", -1.0f * b.min_z);
  Put(out, "   END_INTERSECTION\nEND_BOUND\n\n");
}
}  // namespace

void Process(Run& run, Scene& scene) {
  Mesh& mesh = scene.mesh;
  Stream& out = run.out;
  Put(out, "COMPOSITE\n");
  ComputeNormals(run, mesh);
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    Put(out, "OBJECT\n   SMOOTH_TRIANGLE \n");
    PutCorner(out, mesh.coords[t.a], mesh.vertex_normals[t.a]);
    PutCorner(out, mesh.coords[t.b], mesh.vertex_normals[t.b]);
    PutCorner(out, mesh.coords[t.c], mesh.vertex_normals[t.c]);
    Put(out, "   END_SMOOTH_TRIANGLE\n   TEXTURE \n      ");
    Put(out, scene.materials.material[mesh.matlist[f]]);
    Put(out, "\n   END_TEXTURE\nEND_OBJECT\n\n");
  }
  PutBounds(out, scene.bounds);
  Put(out, "END_COMPOSITE\n\n");
  if (run.txt) Txt_Out(run, scene);
  ReleaseMesh(mesh);
  EmptyBounds(scene.bounds);
}
