#include "writer/process.h"

#include "writer/normals.h"
#include "writer/number.h"
#include "writer/text_cache.h"
#include "writer/txt_out.h"

namespace {
// The longest text of a corner: six numbers and what stands around them.
constexpr std::size_t kCornerRoom = 6 * kNumberRoom + 16;

// "   <%8.4f %8.4f %8.4f> <%8.4f %8.4f %8.4f>\n": the point and normal of
// vertex v, at a corner of a triangle.
void PutCorner(Stream& out, TextCache& cache, const Vec3* coords, const Vec3* normals,
               std::int32_t v) {
  PutVertexText(out, cache, v, kCornerRoom, [&] {
    Put(out, "   <");
    PutVector(out, coords[v], 8, 4);
    Put(out, "> <");
    PutVector(out, normals[v], 8, 4);
    Put(out, ">\n");
  });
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

void Process(Run& run, const Scene& scene, MeshNormals& normals) {
  const Mesh& mesh = scene.mesh;
  Stream& out = run.out;
  Put(out, "COMPOSITE\n");
  ComputeNormals(run, mesh, normals);
  TextCache corners;
  StartCache(corners, mesh.vertices);
  const Vec3* coords = mesh.coords.get();
  const Vec3* vertex_normals = normals.vertex_normals.get();
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    Put(out, "OBJECT\n   SMOOTH_TRIANGLE \n");
    PutCorner(out, corners, coords, vertex_normals, t.a);
    PutCorner(out, corners, coords, vertex_normals, t.b);
    PutCorner(out, corners, coords, vertex_normals, t.c);
    Put(out, "   END_SMOOTH_TRIANGLE\n   TEXTURE \n      ");
    Put(out, scene.materials.material[static_cast<std::size_t>(mesh.matlist[f])]);
    Put(out, "\n   END_TEXTURE\nEND_OBJECT\n\n");
  }
  PutBounds(out, scene.bounds);
  Put(out, "END_COMPOSITE\n\n");
  if (run.txt) Txt_Out(run, mesh, scene.object);
}
