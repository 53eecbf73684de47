#include "writer/process.h"

#include "writer/normals.h"
#include "writer/number.h"
#include "writer/scene_text.h"
#include "writer/text_cache.h"
#include "writer/txt_out.h"

namespace {
// The longest text of a corner: six numbers and what stands around them.
constexpr std::size_t kCornerRoom = 6 * kNumberRoom + 16;

// "   <%8.4f %8.4f %8.4f> <%8.4f %8.4f %8.4f>\n": a corner's point and normal.
void PutCornerText(Stream& out, const Vec3& point, const Vec3& normal) {
  Put(out, "   <");
  PutVector(out, point, 8, 4);
  Put(out, "> <");
  PutVector(out, normal, 8, 4);
  Put(out, ">\n");
}

// The point and normal of vertex v, at a corner of a triangle.
void PutCorner(Stream& out, TextCache& cache, const Vec3* coords, const Vec3* normals,
               std::int32_t v) {
  PutVertexText(out, cache, v, kCornerRoom, [&] { PutCornerText(out, coords[v], normals[v]); });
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

void WriteTriangles(Run& run, const Scene& scene, const MeshNormals& normals) {
  const Mesh& mesh = scene.mesh;
  Stream& out = run.out;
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
}

// Render-ready: each corner's normal follows the smoothing groups; the
// corners that share their vertex's normal share its text too.
void WriteReadyTriangles(Run& run, const Scene& scene, const MeshNormals& normals) {
  const Mesh& mesh = scene.mesh;
  const Materials& m = scene.materials;
  Stream& out = run.out;
  TextCache corners;
  StartCache(corners, mesh.vertices);
  const Vec3* coords = mesh.coords.get();
  const Vec3* vertex_normals = normals.vertex_normals.get();
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    Put(out, "OBJECT\n   SMOOTH_TRIANGLE \n");
    for (std::int32_t v : {t.a, t.b, t.c}) {
      if (SharesVertexNormal(mesh, normals, f, v)) {
        PutCorner(out, corners, coords, vertex_normals, v);
      } else {
        PutCornerText(out, coords[v], CornerNormal(mesh, normals, f, v));
      }
    }
    Put(out, "   END_SMOOTH_TRIANGLE\n");
    const std::int32_t slot = mesh.matlist[f] == kNoMaterial ? m.default_slot : mesh.matlist[f];
    PutTriangleTexture(out, m, slot);
    Put(out, "END_OBJECT\n\n");
  }
}
}  // namespace

void Process(Run& run, const Scene& scene, MeshNormals& normals) {
  const Mesh& mesh = scene.mesh;
  Put(run.out, "COMPOSITE\n");
  ComputeNormals(run, mesh, normals);
  if (run.render_ready) {
    WriteReadyTriangles(run, scene, normals);
    PutBounds(run.out, mesh.written);
  } else {
    WriteTriangles(run, scene, normals);
    PutBounds(run.out, scene.bounds);
  }
  Put(run.out, "END_COMPOSITE\n\n");
  if (run.txt) Txt_Out(run, mesh, run.render_ready ? std::string_view(mesh.object) : scene.object);
}
