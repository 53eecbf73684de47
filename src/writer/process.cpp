#include "writer/process.h"

#include "reader/scene.h"
#include "run/run.h"
#include "writer/normals.h"
#include "writer/text_cache.h"
#include "writer/txt_out.h"

namespace {
// The longest text of a corner: six numbers and what stands around them.
constexpr std::size_t kCornerRoom = 6 * kNumberRoom + 16;

// "   <%8.4f %8.4f %8.4f> <%8.4f %8.4f %8.4f>\n": the point and normal of
// vertex v, at a corner of a triangle.
void PutCorner(Stream& out, TextCache& cache, const Mesh& mesh, std::int32_t v) {
  if (PutCached(out, cache, v)) return;
  const bool in_one_piece = Reserve(out, kCornerRoom);
  const std::size_t start = out.used;
  Put(out, "   <");
  PutVector(out, mesh.coords[v], 8, 4);
  Put(out, "> <");
  PutVector(out, mesh.vertex_normals[v], 8, 4);
  Put(out, ">\n");
  if (in_one_piece)
    Remember(cache, v, std::string_view(out.buffer.get() + start, out.used - start));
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
  TextCache corners;
  StartCache(corners, mesh.vertices);
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    Put(out, "OBJECT\n   SMOOTH_TRIANGLE \n");
    PutCorner(out, corners, mesh, t.a);
    PutCorner(out, corners, mesh, t.b);
    PutCorner(out, corners, mesh, t.c);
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
