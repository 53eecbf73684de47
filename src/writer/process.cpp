#include "writer/process.h"

#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "writer/normals.h"
#include "writer/number.h"
#include "writer/pov_mesh.h"
#include "writer/scene_text.h"
#include "writer/text_cache.h"
#include "writer/txt_out.h"
#include "writer/txt_queue.h"

namespace {
// The longest text of a corner: six numbers and what stands around them.
constexpr std::size_t kCornerRoom = 6 * kNumberRoom + 16;

// "   <%8.4f %8.4f %8.4f> <%8.4f %8.4f %8.4f>\n": a corner's point and normal.
void PutCornerText(Stream& out, const Vec3& point, const Vec3& normal) {
  Put(out, "   <");
  PutCornerVector(out, point);
  Put(out, "> <");
  PutCornerVector(out, normal);
  Put(out, ">\n");
}

// The point and normal of vertex v, at a corner of a triangle.
void PutCorner(Stream& out, TextCache& cache, const Vec3* coords, const Vec3* normals,
               std::int32_t v) {
  PutVertexText(out, cache, v, kCornerRoom, [&] { PutCornerText(out, coords[v], normals[v]); });
}

// Render-ready: a corner with a normal of its own. Its point's text is the
// same at every face that uses the vertex, so it comes from a cache of its
// own; a run of corners with one normal (the three of a flat face) formats
// it once.
struct NormalText {
  bool valid = false;
  Vec3 normal{0, 0, 0};
  std::string text;
};

void PutOwnCorner(Stream& out, TextCache& points, NormalText& last, const Vec3* coords,
                  std::int32_t v, const Vec3& normal) {
  PutVertexText(out, points, v, kCornerRoom, [&] {
    Put(out, "   <");
    PutCornerVector(out, coords[v]);
    Put(out, "> <");
  });
  if (!last.valid || last.normal.x != normal.x || last.normal.y != normal.y ||
      last.normal.z != normal.z) {
    const bool in_one_piece = Reserve(out, kCornerRoom);
    const std::size_t start = out.used;
    PutCornerVector(out, normal);
    Put(out, ">\n");
    last.valid = in_one_piece;
    last.normal = normal;
    if (in_one_piece) last.text.assign(out.buffer.get() + start, out.used - start);
    return;
  }
  Put(out, last.text);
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

// Render-ready: DKB tests every triangle of a COMPOSITE on every ray that
// enters its box, so a large mesh is split into nested COMPOSITEs of runs
// of 64 consecutive faces, runs of 64 such runs, and so on, each with its
// own box: a ray then tests the boxes along its way and the triangles of the
// few runs it meets. The faces of a mesh mostly follow each other in space,
// and the pictures do not change (a 50,000-face mesh renders in a tenth of
// the time).
constexpr int kRunBits = 6;  // 64 faces a run, 64 runs a run of runs

// Whether face number i starts a run of the given level: i is a multiple of
// 64^(level + 1).
bool StartsRun(std::int64_t i, int level) {
  return (i & ((std::int64_t{1} << (kRunBits * (level + 1))) - 1)) == 0;
}

// The open runs of the nested COMPOSITEs and their boxes, innermost first.
struct Runs {
  int levels = 0;  // of nesting inside the mesh's COMPOSITE
  Bounds box[6];   // 64^6 faces are beyond any mesh
};

// The levels of nesting a mesh of `faces` written faces needs: none up to
// one run, and one more for each factor of 64.
int Levels(std::int64_t faces) {
  int levels = 0;
  while (levels < 5 && (faces - 1) >> (kRunBits * (levels + 1)) > 0) ++levels;
  return levels;
}

// Before written face number i (from 0): opens the runs that start there.
void OpenRuns(Stream& out, Runs& r, std::int64_t i) {
  for (int level = r.levels - 1; level >= 0; --level) {
    if (!StartsRun(i, level)) continue;
    Put(out, "COMPOSITE\n");
    r.box[level] = Bounds{1, 1, 1, 0, 0, 0};  // empty
  }
}

// After written face number i, whose corners are a, b, c: widens the
// innermost run's box and closes the runs that end there (at the mesh's
// last face, all of them), each widening the box of the run around it.
void CloseRuns(Stream& out, Runs& r, std::int64_t i, std::int64_t faces, const Vec3& a,
               const Vec3& b, const Vec3& c) {
  if (r.levels == 0) return;
  for (const Vec3* p : {&a, &b, &c}) Widen(r.box[0], BoundsOf(*p));
  for (int level = 0; level < r.levels; ++level) {
    if (!StartsRun(i + 1, level) && i + 1 != faces) return;
    PutBounds(out, r.box[level]);
    Put(out, "END_COMPOSITE\n\n");
    if (level + 1 < r.levels) Widen(r.box[level + 1], r.box[level]);
  }
}

// Render-ready: each corner's normal follows the smoothing groups; the
// corners that share their vertex's normal share its text too.
void WriteReadyTriangles(Run& run, const Scene& scene, const MeshNormals& normals) {
  const Mesh& mesh = scene.mesh;
  const Materials& m = scene.materials;
  Stream& out = run.out;
  TextCache corners, points;
  StartCache(corners, mesh.vertices);
  StartCache(points, mesh.vertices);
  NormalText last;
  const Vec3* coords = mesh.coords.get();
  const Vec3* vertex_normals = normals.vertex_normals.get();
  Runs runs;
  runs.levels = Levels(mesh.written_faces);
  std::int64_t i = 0;  // written faces so far
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    OpenRuns(out, runs, i);
    Put(out, "OBJECT\n   SMOOTH_TRIANGLE \n");
    for (std::int32_t v : {t.a, t.b, t.c}) {
      if (SharesVertexNormal(mesh, normals, f, v)) {
        PutCorner(out, corners, coords, vertex_normals, v);
      } else {
        PutOwnCorner(out, points, last, coords, v, CornerNormal(mesh, normals, f, v));
      }
    }
    Put(out, "   END_SMOOTH_TRIANGLE\n");
    const std::int32_t slot = mesh.matlist[f] == kNoMaterial ? m.default_slot : mesh.matlist[f];
    PutTriangleTexture(out, m, slot);
    Put(out, "END_OBJECT\n\n");
    CloseRuns(out, runs, i, mesh.written_faces, coords[t.a], coords[t.b], coords[t.c]);
    ++i;
  }
}

// The DKB text of a mesh: a COMPOSITE of smooth triangles and its box.
void WriteComposite(Run& run, const Scene& scene, const MeshNormals& normals) {
  Put(run.out, "COMPOSITE\n");
  if (run.render_ready) {
    WriteReadyTriangles(run, scene, normals);
    PutBounds(run.out, scene.mesh.written);
  } else {
    WriteTriangles(run, scene, normals);
    PutBounds(run.out, scene.bounds);
  }
  Put(run.out, "END_COMPOSITE\n\n");
}
}  // namespace

void Process(Run& run, const Scene& scene, MeshNormals& normals) {
  const Mesh& mesh = scene.mesh;
  const std::string_view object = run.render_ready ? std::string_view(mesh.object) : scene.object;
  // A small mesh's text dump is queued for a thread of its own, after its
  // scene text (writer/txt_queue.h). A large mesh's is written on a thread
  // of its own while the scene text is written, once the queued ones are:
  // both only read the mesh, and they write different files. What that
  // thread throws (memory for its cache) is thrown here once it has ended,
  // as if the dump had been written here.
  TxtQueue* const queue = scene.txt_queue;
  const bool queued = run.txt && queue != nullptr && Queued(*queue, mesh);
  bool txt_left = run.txt && !queued;
  if (txt_left && queue != nullptr) DrainDumps(*queue);
  std::exception_ptr txt_failed;
  std::jthread txt;  // joins when it goes, also when the scene text throws
  if (txt_left && mesh.faces >= run.txt_thread_faces) {
    try {
      txt = std::jthread([&run, &mesh, object, &txt_failed] {
        try {
          Txt_Out(run.txtdkb, mesh, object);
        } catch (...) {
          txt_failed = std::current_exception();
        }
      });
      txt_left = false;
    } catch (const std::system_error&) {
      // No thread to be had: the dump is written after the scene text.
    }
  }
  ComputeNormals(run, mesh, normals);
  switch (run.format) {
    case kDkb:
      WriteComposite(run, scene, normals);
      break;
    case kPov:
      WriteMesh2(run, scene, normals);
      break;
  }
  if (queued) QueueDump(*queue, mesh, object);
  if (txt_left) Txt_Out(run.txtdkb, mesh, object);
  if (txt.joinable()) txt.join();
  if (txt_failed) std::rethrow_exception(txt_failed);
}
