#include "writer/txt_out.h"

#include "reader/scene.h"
#include "run/run.h"
#include "writer/text_cache.h"

namespace {
// The longest text of a point: three numbers and their blanks.
constexpr std::size_t kPointRoom = 3 * kNumberRoom + 8;

// "%f %f %f ": the point of vertex v.
void PutPoint(Stream& s, TextCache& cache, const Mesh& mesh, std::int32_t v) {
  if (PutCached(s, cache, v)) return;
  const bool in_one_piece = Reserve(s, kPointRoom);
  const std::size_t start = s.used;
  PutVector(s, mesh.coords[v], 0, 6);
  Put(s, " ");
  if (in_one_piece) Remember(cache, v, std::string_view(s.buffer.get() + start, s.used - start));
}
}  // namespace

void Txt_Out(Run& run, const Scene& scene) {
  const Mesh& mesh = scene.mesh;
  Stream& s = run.txtdkb;
  Put(s, scene.object);
  Put(s, "\n");
  TextCache points;
  StartCache(points, mesh.vertices);
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    PutPoint(s, points, mesh, t.a);
    PutPoint(s, points, mesh, t.b);
    PutPoint(s, points, mesh, t.c);
  }
}
